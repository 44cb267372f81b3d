#include "window/browser/Panel.h"
