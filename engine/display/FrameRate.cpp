/*
 * Defines just the destructor; the limiter member needs no cleanup.
 */
#include "engine/display/FrameRate.h"

CFrameRate::~CFrameRate() = default;
