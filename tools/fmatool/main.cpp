// Developer's tool for the formula platform.
//   fmatool compile SOURCE [--out GROUPFILE]
// compiles a group source (Big5 text) into a group file (SOURCE with the
// extension ".fma" unless --out names one) and prints an error as
// "line N: <message>" (in UTF-8). Exit status 0 compiled, 1 compile error,
// 2 bad arguments or files.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "formula/FmaBuilder.h"
#include "formula/FmaCompiler.h"
#include "platform/Big5.h"

namespace {

int iUsage() {
    std::fprintf(stderr, "usage: fmatool compile SOURCE [--out GROUPFILE]\n");
    return 2;
}

int iCompile(int argc, char** argv) {
    if (argc < 3) return iUsage();
    const std::string sSource = argv[2];
    std::string sOut;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) sOut = argv[++i];
        else return iUsage();
    }
    if (sOut.empty()) sOut = std::filesystem::path(sSource).replace_extension(".fma").string();
    std::ifstream f(sSource, std::ios::binary);
    if (!f) {
        std::fprintf(stderr, "fmatool: cannot read %s\n", sSource.c_str());
        return 2;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    NPlatform::MyCompiler c;
    c.vOpenText(ss.str());
    if (!c.bRun()) {
        std::printf("line %d: %s\n", c.rError().iLine(), N_Platform::sBig5ToUtf8(c.rError().what()).c_str());
        return 1;
    }
    const std::string sNative = std::filesystem::absolute(sOut).string();
    if (!c.rBuilder().rGroup().bSaveFile(sNative)) {
        std::fprintf(stderr, "fmatool: cannot write %s\n", sNative.c_str());
        return 2;
    }
    std::printf("%s: %zu formulas\n", sNative.c_str(), c.rBuilder().rGroup().vHeaders().size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "compile") == 0) return iCompile(argc, argv);
    return iUsage();
}
