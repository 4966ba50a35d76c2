// The brackets of a speaker line, written as bytes so that every build (the fuzzing one has no
// CP932 literals) reads the same script the same way.
#pragma once

constexpr char kSpeakerOpen[] = "\x81\x79";   // 【
constexpr char kSpeakerClose[] = "\x81\x7A";  // 】
