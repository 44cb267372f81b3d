// The build settings, configured by CMake from window/config-consultarbombasagua.h.cmake.
// Read by OpcionesVentana.cpp alone, so a change of one compiles that file anew.
#pragma once

// Base address of the product pages (URL_BASE_BOMBAS) and the address orders go to (EMAIL_PEDIDOS).
#define URL_BASE_BOMBAS "@URL_BASE_BOMBAS@"
#define EMAIL_PEDIDOS "@EMAIL_PEDIDOS@"

// The web engine module: its folder from the program's folder, as installed, and its file name.
#define MOTOR_DESDE_PROGRAMA "@MOTOR_DESDE_PROGRAMA@"
#define MOTOR_WEB_ARCHIVO "$<TARGET_FILE_NAME:navegador_motor>"

// The desktop entry's id, which names the program to the desktop.
#define ID_ESCRITORIO "@ID_ESCRITORIO@"
