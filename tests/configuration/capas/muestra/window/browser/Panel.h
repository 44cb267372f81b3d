#pragma once
// Down and beside as its library links: no fault.
#include "window/accessibility/Fabrica.h"
#include "platform/Texto.h"
#include "ui_Panel.h"
