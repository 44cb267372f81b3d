// A desktop panel along the bottom edge of the screen, as a taskbar: a dock
// window that reserves its height (a strut), so the window manager leaves it
// out of the work area it announces. Runs until it is ended.
//   panel_x11 [height in pixels, 30 by default]

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t atomo(xcb_connection_t *conexion, const char *nombre)
{
    const xcb_intern_atom_cookie_t pedido = xcb_intern_atom(conexion, 0, uint16_t(std::strlen(nombre)), nombre);
    xcb_intern_atom_reply_t *respuesta = xcb_intern_atom_reply(conexion, pedido, nullptr);
    const xcb_atom_t resultado = respuesta != nullptr ? respuesta->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(respuesta);
    return resultado;
}

} // namespace

int main(int argc, char *argv[])
{
    const int alto = argc > 1 ? std::atoi(argv[1]) : 30;
    xcb_connection_t *conexion = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(conexion)) {
        std::fprintf(stderr, "panel_x11: no X server\n");
        return 1;
    }
    const xcb_screen_t *pantalla = xcb_setup_roots_iterator(xcb_get_setup(conexion)).data;
    const int ancho = pantalla->width_in_pixels;
    const xcb_window_t panel = xcb_generate_id(conexion);
    const std::array<uint32_t, 1> fondo{0x303030};
    xcb_create_window(conexion, XCB_COPY_FROM_PARENT, panel, pantalla->root, 0,
                      int16_t(pantalla->height_in_pixels - alto), uint16_t(ancho), uint16_t(alto), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, pantalla->root_visual, XCB_CW_BACK_PIXEL, fondo.data());

    const xcb_atom_t dock = atomo(conexion, "_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(conexion, XCB_PROP_MODE_REPLACE, panel, atomo(conexion, "_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, 1, &dock);
    // left, right, top, bottom; then the start and end of each edge's span.
    const std::array<uint32_t, 12> franja{0, 0, 0, uint32_t(alto), 0, 0, 0, 0, 0, 0, 0, uint32_t(ancho - 1)};
    xcb_change_property(conexion, XCB_PROP_MODE_REPLACE, panel, atomo(conexion, "_NET_WM_STRUT_PARTIAL"),
                        XCB_ATOM_CARDINAL, 32, uint32_t(franja.size()), franja.data());
    xcb_change_property(conexion, XCB_PROP_MODE_REPLACE, panel, atomo(conexion, "_NET_WM_STRUT"),
                        XCB_ATOM_CARDINAL, 32, 4, franja.data());
    // Where it asks to be: a window manager places a window that does not say so.
    std::array<uint32_t, 18> posicion{};
    posicion[0] = 1 | 4; // USPosition, PPosition
    posicion[1] = 0;
    posicion[2] = uint32_t(pantalla->height_in_pixels - alto);
    posicion[3] = uint32_t(ancho);
    posicion[4] = uint32_t(alto);
    xcb_change_property(conexion, XCB_PROP_MODE_REPLACE, panel, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32,
                        uint32_t(posicion.size()), posicion.data());
    xcb_map_window(conexion, panel);
    xcb_flush(conexion);

    while (xcb_generic_event_t *evento = xcb_wait_for_event(conexion))
        std::free(evento);
    xcb_disconnect(conexion);
    return 0;
}
