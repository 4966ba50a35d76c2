// Paints one laid-out page into a surface with the text renderer, in the colour the speaker, the
// read state and the user's options give.
#pragma once

#include <cstdint>

#include "engine/image/DirectDrawSurface.h"
#include "game/scene/MessageText.h"

class CArchive;
class CFontDraw;
class CScript;

// Where the painting finds the renderer, the options, the page-read flag and the icon list
// (through the script), and the icon pictures.
struct TextLayoutContext {
    CFontDraw* font = nullptr;
    CScript* script = nullptr;
    CArchive* pictArchive = nullptr;
};

// The application's renderer, script and picture archive.
TextLayoutContext AppTextLayoutContext();

// 0 for a null target (or without renderer and script), else draws the page and returns 1.
// `readPermission` 1 allows the read colour.
int32_t DrawTextLayout(CDirectDrawSurface* target, const MessageText& text, int32_t xOffset, int32_t yOffset,
                       int32_t readPermission, const TextLayoutContext& context);
int32_t DrawTextLayout(CDirectDrawSurface* target, const MessageText& text, int32_t xOffset, int32_t yOffset,
                       int32_t readPermission);
