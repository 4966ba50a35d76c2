/*
 * Empties a page record, with -1 for the speaker because 0 is a valid index.
 */
#include "game/scene/MessageText.h"

#include <cstring>

void ClearMessageText(MessageText& text) {
    std::memset(&text, 0, sizeof text);
    text.speakerIndex = -1;
}
