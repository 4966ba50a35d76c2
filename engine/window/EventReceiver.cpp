/*
 * Gives a receiver its placeholder name, which constructors such as CMouse's replace.
 */
#include "engine/window/EventReceiver.h"

CEventReceiver::CEventReceiver() : m_receiverName("Default Name") {}

CEventReceiver::~CEventReceiver() = default;
