// The demo's music, sound effects and voices, synthesised and encoded as Ogg Vorbis.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace demobuild {

struct NamedSound {
    std::string name;  // the entry name in its archive
    std::vector<uint8_t> ogg;
};

std::vector<NamedSound> MakeMusic();
std::vector<NamedSound> MakeEffects();
std::vector<NamedSound> MakeVoices();

}  // namespace demobuild
