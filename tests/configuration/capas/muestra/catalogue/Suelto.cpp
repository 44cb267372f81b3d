#include "Linea.h"
