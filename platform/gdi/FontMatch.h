// Face lookup through fontconfig, with our own rules for the Windows face names the game uses.
#pragma once

#include <string>
#include <vector>

namespace nuv::gdi {

struct FaceLocation {
    std::string file;
    int index = 0;
    int weight = 0;  // fontconfig's scale: 80 regular, 200 bold
    std::string family;  // the face's first family name, UTF-8
    bool synthetic = false;  // fontconfig asks for emboldening: the face has no bold of its own
};

// The face for a UTF-8 family name and a GDI weight (0 is regular): the mapped face of a Windows
// name, the named family when it covers Japanese, otherwise the best Japanese face. False when
// fontconfig knows no face covering Japanese.
bool MatchFace(const std::string& family, int weight, FaceLocation* out);

// Every installed scalable family covering Japanese, by its Japanese name where it has one
// (UTF-8), sorted and each once.
std::vector<std::string> JapaneseFamilies();

}  // namespace nuv::gdi
