"""What the screen-reader tests share: the checks' record, the product pages'
local server, the X server's keyboard and the end of a process."""
import http.server
import subprocess
import threading
import time

ESPERA = 30.0  # seconds for the window, the page or a key's effect to come

fallos = []


def comprobar(condicion, mensaje):
    if not condicion:
        fallos.append(mensaje)
        print('FAIL:', mensaje, flush=True)
    return condicion


def terminar_pruebas():
    print(f'{len(fallos)} failed checks' if fallos else 'all checks passed', flush=True)
    return 1 if fallos else 0


def esperar(condicion, segundos=ESPERA, atender=None):
    limite = time.monotonic() + segundos
    while True:
        if atender is not None:
            atender()
        valor = condicion()
        if valor or time.monotonic() > limite:
            return valor
        time.sleep(0.02)


# Product pages: headings, a picture with its alternative text, a table and a
# list long enough to scroll; no links, so Tab leaves the page at once.
PIXEL = ('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==')


def pagina(codigo):
    filas = ''.join(f'<li>Aplicación {i}</li>' for i in range(1, 120))
    return (f'<!DOCTYPE html><html lang="es"><head><meta charset="utf-8"><title>Bomba {codigo}</title></head>'
            f'<body><h1>Bomba de agua {codigo}</h1>'
            f'<img src="data:image/png;base64,{PIXEL}" width="200" height="120" alt="Foto de la bomba {codigo}">'
            f'<h2>Referencias</h2><table><tr><th>Marca</th><th>Referencia</th></tr>'
            f'<tr><td>KVR</td><td>{codigo}</td></tr></table>'
            f'<h2>Aplicaciones</h2><ul>{filas}</ul></body></html>').encode('utf-8')


# The page of this pump never comes: its connection is closed unanswered.
PAGINA_QUE_FALLA = 'E117'


class Paginas(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        codigo = self.path.rsplit('/', 1)[-1].removesuffix('.html')
        if codigo == PAGINA_QUE_FALLA:
            self.close_connection = True
            return
        cuerpo = pagina(codigo)
        self.send_response(200)
        self.send_header('Content-Type', 'text/html; charset=utf-8')
        self.send_header('Content-Length', str(len(cuerpo)))
        self.end_headers()
        self.wfile.write(cuerpo)

    def log_message(self, *args):
        pass


def servir_paginas():
    """A local server of product pages: the server and the pages' base address."""
    servidor = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Paginas)
    threading.Thread(target=servidor.serve_forever, daemon=True).start()
    return servidor, f'http://127.0.0.1:{servidor.server_address[1]}/images/bombasagua/'


# The X server's own keyboard (XTEST), to the window that has the focus.


def teclas(*nombres):
    for nombre in nombres:
        subprocess.run(['xdotool', 'key', '--clearmodifiers', nombre], check=True)


def escribir(texto):
    subprocess.run(['xdotool', 'type', '--delay', '30', texto], check=True)


def parar(proceso, segundos=10):
    if proceso is None or proceso.poll() is not None:
        return
    proceso.terminate()
    try:
        proceso.wait(segundos)
    except subprocess.TimeoutExpired:
        proceso.kill()
        proceso.wait()
