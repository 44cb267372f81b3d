#include "window/Ventana.h"
