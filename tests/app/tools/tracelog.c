/* tracelog TRACE LOG [TEXT]: LOG made the UTF-8 form of the program's Big5
 * trace TRACE, as `iconv -f CP950 -t UTF-8 -c TRACE >LOG` makes it, by
 * converting only what TRACE gained since the last call; with TEXT, the exit
 * code tells whether LOG holds it (0, as `grep -qF -- TEXT LOG`, else 1).
 * A scripted run asks several times a second while its trace grows to
 * megabytes: converting the whole trace each time, in two processes, cost
 * more CPU than the program under test. C, so that a start links libc alone.
 *
 * What was converted is kept beside LOG (.LOG.at): the trace's bytes up to
 * their last line end, the log's bytes they gave, and to recognise both
 * files later, their inode numbers, the log's size and the trace's first
 * bytes. A trace that was removed, emptied or written anew, or a log that
 * was removed or changed, is converted again from its start. The line being
 * written (no line end yet) is converted each time and replaced the next. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <iconv.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

struct state {
    uint64_t trace_offset; /* bytes of the trace converted, up to a line end */
    uint64_t log_lines;    /* the log's bytes of those */
    uint64_t log_size;     /* the log's whole size (with the line being written) */
    uint64_t trace_inode;
    uint64_t log_inode;
    uint32_t head_size; /* bytes of head */
    char head[128];
    /* The text asked for last, and the log's bytes where it starts nowhere
     * (a run asks for one text at every poll until it comes). */
    uint64_t text_hash;
    uint64_t text_size;
    uint64_t text_absent_before;
};

static uint64_t hash_of(const char* p, size_t n) {
    uint64_t h = 14695981039346656037ull;
    for (size_t i = 0; i < n; ++i) h = (h ^ (unsigned char)p[i]) * 1099511628211ull;
    return h;
}

static int write_all(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t k = write(fd, p, n);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return 0;
        p += k;
        n -= (size_t)k;
    }
    return 1;
}

/* Appends the UTF-8 form of p[0..n) to fd: invalid bytes left out, an
 * incomplete character at the end dropped (as iconv -c does); 0 when the
 * write fails. *written: the bytes written. */
static int convert(iconv_t cd, const char* p, size_t n, int fd, uint64_t* written) {
    static char out[65536];
    char* in = (char*)p;
    size_t left = n;
    *written = 0;
    iconv(cd, NULL, NULL, NULL, NULL);
    while (left > 0) {
        char* o = out;
        size_t room = sizeof out;
        size_t before = left;
        size_t r = iconv(cd, &in, &left, &o, &room);
        int e = r == (size_t)-1 ? errno : 0;
        if (o > out) {
            if (!write_all(fd, out, (size_t)(o - out))) return 0;
            *written += (uint64_t)(o - out);
        }
        if (e == 0 || e == E2BIG) continue;
        if (e == EILSEQ) {
            /* With //IGNORE a skipped sequence reports EILSEQ once the rest
             * is done: go on, as iconv -c does; one that stopped where it
             * stood has its byte skipped. */
            if (left == before) {
                ++in;
                --left;
            }
            continue;
        }
        break; /* EINVAL: an incomplete character at the end */
    }
    return 1;
}

/* The whole of fd from offset at, in a buffer of the caller's (*size bytes). */
static char* read_from(int fd, off_t at, size_t* size) {
    size_t cap = 65536, n = 0;
    char* v = malloc(cap);
    for (ssize_t k; v;) {
        if (n == cap) {
            char* w = realloc(v, cap *= 2);
            if (!w) break;
            v = w;
        }
        k = pread(fd, v + n, cap - n, at + (off_t)n);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) break;
        n += (size_t)k;
    }
    *size = n;
    return v;
}

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        fprintf(stderr, "usage: tracelog TRACE LOG [TEXT]\n");
        return 2;
    }
    const char* log = argv[2];
    const char* slash = strrchr(log, '/');
    char state_path[4096];
    if (slash) snprintf(state_path, sizeof state_path, "%.*s.%s.at", (int)(slash + 1 - log), log, slash + 1);
    else snprintf(state_path, sizeof state_path, ".%s.at", log);
    int lfd = open(log, O_RDWR | O_CREAT, 0644);
    if (lfd < 0) {
        perror(log);
        return 2;
    }
    int tfd = open(argv[1], O_RDONLY);
    if (tfd < 0) {
        /* No trace: an empty log. */
        if (ftruncate(lfd, 0) != 0) return 2;
        unlink(state_path);
        return argc == 4 ? 1 : 0;
    }
    struct stat ts, ls;
    if (fstat(tfd, &ts) != 0 || fstat(lfd, &ls) != 0) return 2;
    struct state was, now;
    memset(&was, 0, sizeof was);
    memset(&now, 0, sizeof now);
    now.trace_inode = (uint64_t)ts.st_ino;
    now.log_inode = (uint64_t)ls.st_ino;
    ssize_t head = pread(tfd, now.head, sizeof now.head, 0);
    now.head_size = head > 0 ? (uint32_t)head : 0;
    int sfd = open(state_path, O_RDONLY);
    int known = sfd >= 0 && read(sfd, &was, sizeof was) == (ssize_t)sizeof was;
    if (sfd >= 0) close(sfd);
    if (known && was.trace_inode == now.trace_inode && was.log_inode == now.log_inode &&
        was.log_size == (uint64_t)ls.st_size && was.trace_offset <= (uint64_t)ts.st_size &&
        was.head_size <= now.head_size && memcmp(was.head, now.head, was.head_size) == 0) {
        now.trace_offset = was.trace_offset;
        now.log_lines = was.log_lines;
        now.text_hash = was.text_hash;
        now.text_size = was.text_size;
        now.text_absent_before = was.text_absent_before;
    }
    /* The line converted last time without its end goes: it is converted again. */
    if (ftruncate(lfd, (off_t)now.log_lines) != 0 || lseek(lfd, 0, SEEK_END) < 0) return 2;
    size_t n = 0;
    char* added = read_from(tfd, (off_t)now.trace_offset, &n);
    close(tfd);
    if (!added) return 2;
    iconv_t cd = iconv_open("UTF-8//IGNORE", "CP950");
    if (cd == (iconv_t)-1) {
        perror("tracelog: iconv_open");
        return 2;
    }
    size_t lines = n;
    while (lines > 0 && added[lines - 1] != '\n') --lines;
    uint64_t out = 0, rest = 0;
    if (!convert(cd, added, lines, lfd, &out)) return 2;
    now.trace_offset += lines;
    now.log_lines += out;
    if (!convert(cd, added + lines, n - lines, lfd, &rest)) return 2;
    now.log_size = now.log_lines + rest;
    iconv_close(cd);
    free(added);
    int found = 0;
    if (argc == 4) {
        /* grep -qF TEXT: the log holds it (an empty TEXT: the log is not
         * empty). Only past where it was looked for before. */
        const char* text = argv[3];
        size_t k = strlen(text);
        uint64_t h = hash_of(text, k);
        uint64_t from = now.text_hash == h && now.text_size == k ? now.text_absent_before : 0;
        if (from > now.log_size) from = 0;
        size_t size = 0;
        char* tail = read_from(lfd, (off_t)from, &size);
        if (!tail) return 2;
        found = k == 0 ? now.log_size > 0 : memmem(tail, size, text, k) != NULL;
        free(tail);
        /* Where no match starts: before the lines' end less the text's length. */
        now.text_hash = h;
        now.text_size = k;
        now.text_absent_before = found || now.log_lines < k ? 0 : now.log_lines - k + 1;
    }
    close(lfd);
    sfd = open(state_path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (sfd >= 0) {
        write_all(sfd, (const char*)&now, sizeof now);
        close(sfd);
    }
    if (argc == 3) return 0;
    return found ? 0 : 1;
}
