/* Asks Windows, under wine, what X cannot tell:
 *   consulta.exe exterior <title>  the outer size Windows gives the top-level
 *                                  window with that title ("<w>x<h>"), whatever
 *                                  frame the X window manager draws round it
 *   consulta.exe trabajo <title>   that window's outer rectangle and the work
 *                                  area of its screen ("x,y wxh in x,y wxh"),
 *                                  in the screen's pixels; fails unless the
 *                                  window lies inside the work area
 *   consulta.exe portapapeles      the clipboard's text with CR and LF written
 *                                  as \r and \n (wine turns CR LF into LF for X)
 *   consulta.exe activa <title>    fails unless the window Windows has in the
 *                                  foreground has that title
 *   consulta.exe cabe <title> <text> <font> <points> <weight>
 *                                  the control with that text inside the
 *                                  window with that title: the size its text
 *                                  takes, wrapped at its width in the font
 *                                  its program gives it (named here: a font
 *                                  handle is no use in another process), and
 *                                  its own ("<w>x<h> in <w>x<h>"); fails
 *                                  unless the text fits */
#include <stdio.h>
#include <wchar.h>
#include <windows.h>

static int exterior(const wchar_t *title)
{
    HWND window = FindWindowW(NULL, title);
    RECT rect;
    if (window == NULL || !GetWindowRect(window, &rect))
        return 1;
    printf("%ldx%ld\n", rect.right - rect.left, rect.bottom - rect.top);
    return 0;
}

static int trabajo(const wchar_t *title)
{
    HWND window = FindWindowW(NULL, title);
    RECT rect;
    MONITORINFO monitor = {sizeof(monitor)};
    if (window == NULL || !GetWindowRect(window, &rect)
        || !GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor))
        return 1;
    const RECT area = monitor.rcWork;
    printf("%ld,%ld %ldx%ld in %ld,%ld %ldx%ld\n", rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
           area.left, area.top, area.right - area.left, area.bottom - area.top);
    return rect.left >= area.left && rect.top >= area.top && rect.right <= area.right && rect.bottom <= area.bottom ? 0 : 3;
}

static int portapapeles(void)
{
    if (!OpenClipboard(NULL))
        return 1;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    const wchar_t *text = data != NULL ? GlobalLock(data) : NULL;
    if (text != NULL) {
        for (const wchar_t *c = text; *c != 0; ++c) {
            if (*c == L'\r')
                fputs("\\r", stdout);
            else if (*c == L'\n')
                fputs("\\n", stdout);
            else if (*c < 128)
                putchar((char)*c);
            else
                printf("\\u%04x", (unsigned)*c);
        }
        putchar('\n');
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text != NULL ? 0 : 1;
}

static int activa(const wchar_t *title)
{
    wchar_t name[256];
    HWND window = GetForegroundWindow();
    if (window == NULL || GetWindowTextW(window, name, 256) == 0)
        return 1;
    return wcscmp(name, title) == 0 ? 0 : 1;
}

struct Busqueda
{
    const wchar_t *text;
    HWND found;
};

static BOOL CALLBACK buscarTexto(HWND control, LPARAM datos)
{
    struct Busqueda *busqueda = (struct Busqueda *)datos;
    wchar_t text[512];
    if (GetWindowTextW(control, text, 512) > 0 && wcscmp(text, busqueda->text) == 0 && IsWindowVisible(control)) {
        busqueda->found = control;
        return FALSE;
    }
    return TRUE;
}

static int cabe(const wchar_t *title, const wchar_t *text, const wchar_t *face, int points, int weight)
{
    HWND window = FindWindowW(NULL, title);
    struct Busqueda busqueda = {text, NULL};
    if (window == NULL)
        return 1;
    EnumChildWindows(window, buscarTexto, (LPARAM)&busqueda);
    if (busqueda.found == NULL)
        return 1;
    RECT client;
    GetClientRect(busqueda.found, &client);
    RECT needed = {0, 0, client.right, 0};
    HDC dc = GetDC(busqueda.found);
    HFONT font = CreateFontW(-MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, weight, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, face);
    HGDIOBJ before = SelectObject(dc, font);
    DrawTextW(dc, text, -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, before);
    DeleteObject(font);
    ReleaseDC(busqueda.found, dc);
    printf("%ldx%ld in %ldx%ld\n", needed.right, needed.bottom, client.right, client.bottom);
    return needed.right <= client.right && needed.bottom <= client.bottom ? 0 : 3;
}

int wmain(int argc, wchar_t **argv)
{
    /* The screen's own pixels, not those Windows scales for programs that
       know no scale. */
    SetProcessDPIAware();
    if (argc == 3 && wcscmp(argv[1], L"exterior") == 0)
        return exterior(argv[2]);
    if (argc == 3 && wcscmp(argv[1], L"trabajo") == 0)
        return trabajo(argv[2]);
    if (argc == 2 && wcscmp(argv[1], L"portapapeles") == 0)
        return portapapeles();
    if (argc == 3 && wcscmp(argv[1], L"activa") == 0)
        return activa(argv[2]);
    if (argc == 7 && wcscmp(argv[1], L"cabe") == 0)
        return cabe(argv[2], argv[3], argv[4], _wtoi(argv[5]), _wtoi(argv[6]));
    return 2;
}
