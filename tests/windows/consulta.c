/* Asks Windows, under wine, what X cannot tell:
 *   consulta.exe exterior <title>  the outer size Windows gives the top-level
 *                                  window with that title ("<w>x<h>"), whatever
 *                                  frame the X window manager draws round it
 *   consulta.exe portapapeles      the clipboard's text with CR and LF written
 *                                  as \r and \n (wine turns CR LF into LF for X) */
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

int wmain(int argc, wchar_t **argv)
{
    if (argc == 3 && wcscmp(argv[1], L"exterior") == 0)
        return exterior(argv[2]);
    if (argc == 2 && wcscmp(argv[1], L"portapapeles") == 0)
        return portapapeles();
    return 2;
}
