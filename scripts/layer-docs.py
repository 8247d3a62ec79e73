#!/usr/bin/env python3
"""Writes the layer table of docs/architecture.md and each folder README's
"Today it includes" line from the build's folder order and the sources'
includes, or checks that they agree.

    scripts/layer-docs.py           rewrite the docs in place
    scripts/layer-docs.py --check   name every row and line that differs; exit 1
    --folders a,b,...               take this order in place of TQ_FOLDERS

The order is TQ_FOLDERS of the top CMakeLists.txt (lowest first); a table row
keeps its description, a folder without a row fails (its description is the
writer's to give). An include names the folder of its first two path parts
when those are listed (screens/quote), else of its first.
"""
import pathlib
import re
import sys

TOP = pathlib.Path(__file__).resolve().parent.parent


def folders(top):
    text = (top / "CMakeLists.txt").read_text(encoding="utf-8")
    m = re.search(r"set\(TQ_FOLDERS\s+([^)]*)\)", text)
    if not m:
        sys.exit("layer-docs: no set(TQ_FOLDERS ...) in CMakeLists.txt")
    return m.group(1).split()


def folder_of(path, rank):
    parts = path.split("/")
    if len(parts) > 2 and "/".join(parts[:2]) in rank:
        return "/".join(parts[:2])
    if len(parts) > 1 and parts[0] in rank:
        return parts[0]
    return None


INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*["<]([^">]+)[">]', re.M)


def includes(top, order):
    rank = {f: i for i, f in enumerate(order)}
    src = top / "src"
    used = {f: set() for f in order}
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        rel = path.relative_to(src).as_posix()
        mine = folder_of(rel, rank)
        if mine is None:
            continue
        for inc in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            if inc.startswith("./") or inc.startswith("../"):
                inc = (pathlib.PurePosixPath(rel).parent / inc).as_posix()
                norm = []
                for p in inc.split("/"):
                    if p == "..":
                        if norm:
                            norm.pop()
                    elif p != ".":
                        norm.append(p)
                inc = "/".join(norm)
            other = folder_of(inc, rank)
            if other and other != mine and (src / inc).exists():
                used[mine].add(other)
    return {f: sorted(s, key=lambda x: rank[x]) for f, s in used.items()}


ROW = re.compile(r"^\| (\d+) \| \[`src/([^`]+)`\]\(\.\./src/[^)]+/README\.md\) \| (.*) \|$")


def table(top, order, problems):
    doc = top / "docs" / "architecture.md"
    lines = doc.read_text(encoding="utf-8").split("\n")
    rows = [i for i, l in enumerate(lines) if ROW.match(l)]
    if not rows:
        problems.append("docs/architecture.md: no layer table")
        return None
    described = {}
    for i in rows:
        m = ROW.match(lines[i])
        described[m.group(2)] = m.group(3)
    new_rows = []
    for n, f in enumerate(order):
        if f not in described:
            problems.append(f"docs/architecture.md: no row for src/{f} (layer {n}); add one with its description")
            continue
        new_rows.append(f"| {n} | [`src/{f}`](../src/{f}/README.md) | {described[f]} |")
    for f in described:
        if f not in order:
            problems.append(f"docs/architecture.md: a row for src/{f}, which TQ_FOLDERS does not list")
    first, last = rows[0], rows[-1]
    if last - first + 1 != len(rows):
        problems.append("docs/architecture.md: the layer table's rows are not together")
        return None
    old_rows = lines[first:last + 1]
    if old_rows != new_rows:
        for o in old_rows:
            if o not in new_rows:
                problems.append(f"docs/architecture.md: row '{o}' does not match the build")
        for n in new_rows:
            if n not in old_rows:
                problems.append(f"docs/architecture.md: the build gives '{n}'")
    lines[first:last + 1] = new_rows
    return doc, "\n".join(lines)


TODAY = re.compile(r"Today it includes [^.]*\.")


def readmes(top, order, used, problems):
    out = []
    for f in order:
        readme = top / "src" / f / "README.md"
        if not readme.exists():
            problems.append(f"src/{f}/README.md: missing")
            continue
        text = readme.read_text(encoding="utf-8")
        names = used.get(f, [])
        want = "Today it includes " + (", ".join(f"`{n}`" for n in names) if names else "none") + "."
        m = TODAY.search(text)
        if not m:
            problems.append(f"src/{f}/README.md: no 'Today it includes' line")
            continue
        got = re.sub(r"\s+", " ", m.group(0))
        if got != want:
            problems.append(f"src/{f}/README.md: says '{got}', the sources give '{want}'")
            out.append((readme, text[:m.start()] + want + text[m.end():]))
    return out


def main():
    check = "--check" in sys.argv[1:]
    top = pathlib.Path(sys.argv[sys.argv.index("--top") + 1]) if "--top" in sys.argv else TOP
    order = folders(top)
    if "--folders" in sys.argv:
        # Another order, as a changed TQ_FOLDERS would give (the check's own test).
        order = sys.argv[sys.argv.index("--folders") + 1].split(",")
    problems = []
    doc = table(top, order, problems)
    rewrites = readmes(top, order, includes(top, order), problems)
    if check:
        for p in problems:
            print(p)
        return 1 if problems else 0
    if doc:
        doc[0].write_text(doc[1], encoding="utf-8")
    for path, text in rewrites:
        path.write_text(text, encoding="utf-8")
    left = [p for p in problems if "no row" in p or "missing" in p or "no 'Today" in p]
    for p in left:
        print(p)
    return 1 if left else 0


if __name__ == "__main__":
    sys.exit(main())
