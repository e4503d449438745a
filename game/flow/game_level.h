#pragma once
#include "toolkit/core/singleton.h"

// A marker that scenes may carry; it has no behaviour.
class GameLevel : public Tamsel::Singleton<GameLevel> {};
