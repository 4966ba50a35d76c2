// The process entry: the arguments become one CP932 command line for the program's WinMain,
// and the program's resources its module instance.
#include <string>

#include "platform/Cp932.h"
#include "platform/Resources.h"
#include "platform/WinMain.h"

int main(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        std::string arg = nuv::Utf8ToCp932(argv[i]);
        bool quote = arg.empty() || arg.find(' ') != std::string::npos;
        line += quote ? "\"" + arg + "\"" : arg;
    }
    return WinMain(nuv::ToInstance(&nuv::g_programResources), nullptr, line.data(), SW_SHOWDEFAULT);
}
