#!/usr/bin/python3
"""The window as a screen reader meets it, through the desktop's
accessibility bus (AT-SPI), driven by the X server's own keyboard.

Run on a private X server and session bus (escritorio.sh, dbus-run-session):
    tst_lector.py <ventana_lector>

Every call to the window must answer within a second: a window that spins
on a reader's question shows as a call that gets no answer, not as a hang of
the test. Prints each failed check and exits 1 if there was any.
"""
import collections
import itertools
import os
import subprocess
import sys
import warnings

import gi

import comun
from comun import comprobar, escribir, teclas

gi.require_version('Atspi', '2.0')
from gi.repository import Atspi, GLib  # noqa: E402

# The window's toolkit answers the older text calls (GetTextAtOffset), which
# AT-SPI now marks as deprecated.
warnings.filterwarnings('ignore', category=DeprecationWarning)


# Bus and window


def atender():
    contexto = GLib.MainContext.default()
    while contexto.pending():
        contexto.iteration(False)


def esperar(condicion, segundos=comun.ESPERA):
    return comun.esperar(condicion, segundos, atender)


class SinRespuesta(Exception):
    pass


def llamar(funcion, *argumentos):
    try:
        return funcion(*argumentos)
    except GLib.Error as error:
        raise SinRespuesta(f'{funcion.__name__}{argumentos}: {error.message}') from error


def aplicacion(nombre):
    escritorio = Atspi.get_desktop(0)
    for i in range(escritorio.get_child_count()):
        app = escritorio.get_child_at_index(i)
        if app is not None and app.get_name() == nombre:
            return app
    return None


def hijos(objeto):
    return [objeto.get_child_at_index(i) for i in range(objeto.get_child_count())]


def descendientes(objeto, profundidad=40):
    pila = [(objeto, 0)]
    while pila:
        actual, nivel = pila.pop()
        yield actual
        if nivel < profundidad:
            pila.extend((h, nivel + 1) for h in reversed(hijos(actual)) if h is not None)


def etiquetas(objeto):
    nombres = []
    for relacion in objeto.get_relation_set():
        if relacion.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            nombres += [relacion.get_target(i).get_name() for i in range(relacion.get_n_targets())]
    return nombres


def descripcion(objeto):
    return f'{objeto.get_role_name()} "{objeto.get_name()}"'


# Focus, as a reader follows it: every object told focused, in order.
focos = []
# What the window tells, in order: ('foco', object), ('texto', object) for a
# text, caret or text selection change, ('aviso', text) for a notification.
sucesos = []


def al_avisar(suceso):
    if suceso.type == 'object:state-changed:focused':
        if suceso.detail1 == 1:
            focos.append(suceso.source)
            sucesos.append(('foco', suceso.source))
    elif suceso.type == 'object:state-changed:showing':
        if suceso.detail1 == 1 and suceso.source.get_role_name() == 'notification':
            sucesos.append(('aviso', ' '.join(h.get_name() for h in hijos(suceso.source))))
    else:
        sucesos.append(('texto', suceso.source))


def avisos(desde):
    """The notifications' texts told since a point of the record."""
    return [dato for clase, dato in sucesos[desde:] if clase == 'aviso']


# The checks


def controles(ventana):
    """Every control a user reaches: (role, name, labelled by) as a reader gets them."""
    esperados = [
        ('push button', 'Buscar Equivalentes', []),
        ('list', 'Pulsar para ver: Imagen, Referencias y Aplicaciones', []),
        ('panel', 'Página del producto', []),
        ('text', 'Referencia KVR: ', ['Referencia KVR: ']),
        ('text', 'PVP Recambista', ['PVP Recambista']),
        ('text', 'Coste directo Fabrica:', ['Coste directo Fabrica:']),
        ('text', 'CANTIDAD a PEDIR', ['CANTIDAD a PEDIR']),
        ('text', 'Importe euros', ['Importe euros']),
        ('push button', 'Añadir al Pedido', []),
        ('text', 'Pedido', []),
        ('text', 'TOTAL PEDIDO', ['TOTAL PEDIDO']),
        ('text', 'Precio entre  Colaboradores', ['Precio entre  Colaboradores']),
        ('text', 'Precio Clientes y Talleres:', ['Precio Clientes y Talleres:']),
        # On Linux Qt names a combo box by its text; its label comes as labelled-by.
        ('combo box', None, ['Referencia BOMBA AGUA a buscar:']),
        ('text', 'Referencia DOLZ: ', ['Referencia DOLZ: ']),
        ('text', 'Referencia AIRTEX: ', ['Referencia AIRTEX: ']),
        ('combo box', None, ['Buscar Bombas por Marcas:']),
        ('push button', 'Ver Piezas esta Marca', []),
        # Where the window tells a reader what an action did; never shown.
        ('status bar', '', []),
    ]
    reales = [(h.get_role_name(), h.get_name(), etiquetas(h)) for h in hijos(ventana)
              if h.get_role_name() != 'label']
    comprobar(len(reales) == len(esperados), f'{len(reales)} controls, {len(esperados)} expected: {reales}')
    for esperado, real in zip(esperados, reales):
        if esperado[1] is None:
            real = (real[0], None, real[2])
        comprobar(real == esperado, f'control {real}, expected {esperado}')
    # The text of each combo box, named and labelled by the box's label.
    for caja in (h for h in hijos(ventana) if h.get_role_name() == 'combo box'):
        textos = [h for h in hijos(caja) if h.get_role_name() == 'text']
        comprobar(len(textos) == 1 and textos[0].get_name() == etiquetas(caja)[0]
                  and etiquetas(textos[0]) == etiquetas(caja),
                  f'text of combo box {etiquetas(caja)}: {[(t.get_name(), etiquetas(t)) for t in textos]}')


LIMITES = [Atspi.TextBoundaryType.CHAR, Atspi.TextBoundaryType.WORD_START, Atspi.TextBoundaryType.WORD_END,
           Atspi.TextBoundaryType.SENTENCE_START, Atspi.TextBoundaryType.LINE_START]


def textos(ventana, esperados):
    """Every offset of every field answers, and one attribute run covers the value."""
    campos = [o for o in descendientes(ventana) if o.get_role_name() == 'text' and 'Text' in o.get_interfaces()]
    vistos = {}
    for campo in campos:
        nombre = campo.get_name()
        texto = llamar(campo.get_text, 0, -1)
        vistos[nombre] = texto
        n = llamar(campo.get_character_count)
        comprobar(n == len(texto), f'{nombre}: {n} characters, text "{texto}"')
        for posicion in range(n + 1):
            for limite in LIMITES:
                # The memo is the toolkit's own text editor: only the text at each offset.
                pedidos = [campo.get_text_at_offset]
                if nombre != 'Pedido':
                    pedidos += [campo.get_text_before_offset, campo.get_text_after_offset]
                for pedir in pedidos:
                    rango = llamar(pedir, posicion, limite)
                    comprobar(rango.content == texto[rango.start_offset:rango.end_offset] or rango.start_offset < 0,
                              f'{nombre}: {pedir.__name__}({posicion}, {limite.value_nick}) gives "{rango.content}" '
                              f'at {rango.start_offset}-{rango.end_offset} of "{texto}"')
            if campo.get_name() != 'Pedido':
                _, inicio, fin = llamar(campo.get_attribute_run, posicion, False)
                comprobar((inicio, fin) == (0, n), f'{nombre}: attribute run at {posicion} is {inicio}-{fin} of "{texto}"')
        if n > 0 and campo.get_name() != 'Pedido':
            palabra = llamar(campo.get_text_at_offset, n, Atspi.TextBoundaryType.WORD_START)
            comprobar(palabra.end_offset == n and palabra.content != '',
                      f'{nombre}: word at the end is "{palabra.content}"')
    for nombre, valor in esperados.items():
        comprobar(vistos.get(nombre) == valor, f'{nombre} reads "{vistos.get(nombre)}", shows "{valor}"')


def encabezados(panel):
    return [o.get_name() for o in descendientes(panel) if o.get_role_name() == 'heading']


def pagina_leida(panel):
    """The product page: its headings and the picture's alternative text."""
    comprobar(esperar(lambda: len(encabezados(panel)) == 3) is True,
              f'headings of the page: {encabezados(panel)}')
    comprobar(encabezados(panel) == ['Bomba de agua E104', 'Referencias', 'Aplicaciones'],
              f'headings {encabezados(panel)}')
    imagenes = [o.get_name() for o in descendientes(panel) if o.get_role_name() == 'image']
    comprobar(imagenes == ['Foto de la bomba E104'], f'pictures {imagenes}')
    tablas = [o for o in descendientes(panel) if o.get_role_name() == 'table']
    comprobar(len(tablas) == 1, f'{len(tablas)} tables')


def main():
    servidor, base = comun.servir_paginas()

    Atspi.set_timeout(1000, 15000)
    escucha = Atspi.EventListener.new(al_avisar)
    for tipo in ('object:state-changed:focused', 'object:state-changed:showing', 'object:text-changed',
                 'object:text-caret-moved', 'object:text-selection-changed'):
        escucha.register(tipo)

    # Every event the window sends, by its type, for the count of each action's.
    cuenta = Atspi.EventListener.new(lambda suceso: todos.append(suceso.type))
    for tipo in ('object:', 'window:', 'document:'):
        cuenta.register(tipo)

    entorno = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1')
    programa = [subprocess.Popen([sys.argv[1], base], env=entorno)]
    try:
        ventana = la_ventana()
        if not comprobar(ventana is not None, 'the window is not on the accessibility bus'):
            return
        por_rol = {}
        for h in hijos(ventana):
            por_rol.setdefault((h.get_role_name(), h.get_name()), h)
        referencia = [h for h in hijos(ventana) if h.get_role_name() == 'combo box'][0]
        comprobar(esperar(lambda: focos and focos[-1] == referencia) is True,
                  f'focus at start: {[descripcion(f) for f in focos]}')
        controles(ventana)
        recorrer(ventana, por_rol, referencia)
        sucesos_por_accion(lambda: reabrir(programa, entorno, base))
    except SinRespuesta as error:
        comprobar(False, f'the window gave no answer: {error}')
    finally:
        comun.parar(programa[0])
        servidor.shutdown()


def la_ventana():
    app = esperar(lambda: aplicacion(os.path.basename(sys.argv[1])))
    return None if app is None else esperar(lambda: next((h for h in hijos(app) if h.get_name() == 'Form1'), None))


def reabrir(programa, entorno, base):
    """The program killed, its order left behind, and started again."""
    programa[0].kill()
    programa[0].wait()
    esperar(lambda: aplicacion(os.path.basename(sys.argv[1])) is None)
    programa[0] = subprocess.Popen([sys.argv[1], base], env=entorno)
    comprobar(la_ventana() is not None, 'the window started again is not on the accessibility bus')


# Every event type the window sent, in order.
todos = []
# What Orca takes for a flood and drops its queue for (more events waiting).
INUNDACION = 50


def sucesos_por_accion(reabrir):
    """How many events each action of the main path sends: so few that a
    reader never takes them for a flood. Each action is done at once, then its
    result told is waited for, and the window's quiet after it."""
    def callado():
        antes = -1
        while antes != len(todos):
            antes = len(todos)
            esperar(lambda: False, 0.5)

    def preparar(*pasos):
        def hacer():
            for paso in pasos:
                if paso.startswith('+'):
                    escribir(paso[1:])
                else:
                    teclas(paso)
        return hacer

    # action; what comes first (not counted); its key; the start of its result
    # told; its limit of events; event types it must not send
    acciones = [
        ('search, Enter', preparar('alt+r', '+e104'), 'Return', 'Bomba E104, 1 en la lista', 25,
         ['object:text-selection-changed']),
        ('search, several pumps', preparar('alt+r', '+PA1404'), 'Return', 'PA1404: 3 bombas', 25,
         ['object:text-selection-changed']),
        ('make listing', preparar('alt+r', 'Tab', 'Tab', 'Tab'), 'Return', '29 bombas en la lista', 25, []),
        ('line added', preparar('alt+c', '+2'), 'Return', 'Línea añadida, importe ', 25, []),
        ('line taken back', None, 'ctrl+z', 'Línea quitada: PA1404=E104= 2 = 24,56; total 110,52', 25, []),
        ('order copied', None, 'ctrl+shift+c', 'Pedido copiado, 3 líneas', 25,
         ['object:text-selection-changed', 'object:text-changed:insert']),
        ('order restored', reabrir, 'Return', 'Pedido recuperado: 3 líneas, total ', 25, []),
    ]
    medidas = []
    for nombre, antes, tecla, resultado, limite, prohibidos in acciones:
        if antes is not None:
            antes()
        if nombre == 'order restored':
            # The question of the order left behind, with its default button focused.
            comprobar(esperar(lambda: focos and focos[-1].get_role_name() == 'push button') is True,
                      f'{nombre}: no question with the focus on its button')
        callado()
        desde, avisos_desde = len(todos), len(sucesos)
        teclas(tecla)
        comprobar(esperar(lambda: any(a.startswith(resultado) for a in avisos(avisos_desde))) is True,
                  f'{nombre}: told {avisos(avisos_desde)}, expected "{resultado}…"')
        callado()
        enviados = todos[desde:]
        medidas.append((nombre, len(enviados)))
        comprobar(len(enviados) <= limite, f'{nombre}: {len(enviados)} events, at most {limite}: '
                  f'{collections.Counter(enviados).most_common()}')
        comprobar(not set(enviados) & set(prohibidos),
                  f'{nombre}: sent {sorted(set(enviados) & set(prohibidos))}')
    print('Events per action:', *(f'{n}: {c}' for n, c in medidas), sep='\n  ', flush=True)


def recorrer(ventana, por_rol, referencia):
    """Tab through the whole window as a keyboard user, checking what the reader is told."""
    def control(rol, nombre):
        return por_rol[(rol, nombre)]

    def campo(nombre):
        return control('text', nombre)

    marca = [h for h in hijos(ventana) if h.get_role_name() == 'combo box'][1]
    lista = control('list', 'Pulsar para ver: Imagen, Referencias y Aplicaciones')
    panel = control('panel', 'Página del producto')
    memo = campo('Pedido')

    def documento():
        return next((o for o in descendientes(panel) if o.get_role_name() == 'document web'), None)

    def pulsar(tecla, *esperados):
        """A key, and the focus changes told for it: exactly these, the last where the keyboard is."""
        desde = len(focos)
        teclas(tecla)
        esperar(lambda: len(focos) >= desde + len(esperados) and focos[-1] == esperados[-1])
        # Anything told late would come with the next key, or at the end.
        contados = focos[desde:]
        comprobar(contados == list(esperados),
                  f'{tecla}: focus told on {[descripcion(f) for f in contados]}, '
                  f'expected {[descripcion(e) for e in esperados]}')

    def pulsar_en_pagina(tecla):
        desde = len(focos)
        teclas(tecla)
        esperar(lambda: documento() is not None and len(focos) > desde and focos[-1] == documento())
        contados = focos[desde:]
        # The pane's own widget takes the focus and hands it to the page's document.
        comprobar([f.get_name() for f in contados] == ['Página del producto', documento().get_name()]
                  and documento().get_name() == 'Bomba E104',
                  f'{tecla}: focus told on {[descripcion(f) for f in contados]}, expected the page')

    def pulsar_en_lista(tecla, nombre, posicion):
        """A key that puts the focus on an entry of the list: that entry is told, with its place."""
        desde = len(focos)
        teclas(tecla)
        esperar(lambda: len(focos) > desde and focos[-1].get_name() == nombre)
        contados = focos[desde:]
        comprobar([(f.get_role_name(), f.get_name(), f.get_description(), f.get_parent() == lista)
                   for f in contados] == [('list item', nombre, posicion, True)],
                  f'{tecla}: focus told on {[(descripcion(f), f.get_description()) for f in contados]}, '
                  f'expected entry {nombre}, {posicion}')

    def avisado(desde, *textos):
        """The notifications told since a point of the record: exactly these."""
        esperar(lambda: len(avisos(desde)) >= len(textos))
        esperar(lambda: False, 0.3)
        comprobar(avisos(desde) == list(textos), f'notifications {avisos(desde)}, expected {list(textos)}')

    def sin_foco(accion, hecho, que):
        desde = len(focos)
        accion()
        comprobar(esperar(hecho) is True, f'{que} did not happen')
        esperar(lambda: False, 0.5)
        comprobar(focos[desde:] == [], f'{que}: focus told on {[descripcion(f) for f in focos[desde:]]}')

    # Search a pump: the list is filled without the focus, which goes to EDolz.
    # The reader is told of EDolz before anything EDolz or another field tells,
    # so it speaks the field that it meets with its label and figure, and of the
    # pump found.
    escribir('e104')
    esperar(lambda: llamar(referencia.get_name) == 'E104')
    desde = len(sucesos)
    pulsar('Tab', campo('Referencia DOLZ: '))
    antes = list(itertools.takewhile(lambda suceso: suceso[0] != 'foco', sucesos[desde:]))
    comprobar([clase for clase, _ in antes if clase == 'texto'] == [],
              f'Tab: text changes told before the focus: {[descripcion(o) for c, o in antes if c == "texto"]}')
    dolz = campo('Referencia DOLZ: ')
    comprobar((etiquetas(dolz), llamar(dolz.get_text, 0, -1)) == (['Referencia DOLZ: '], 'A954'),
              f'EDolz is labelled {etiquetas(dolz)} and reads "{dolz.get_text(0, -1)}"')
    avisado(desde, 'Bomba E104, 1 en la lista')
    pulsar('Tab', campo('Referencia AIRTEX: '))
    pulsar('Tab', marca)
    # Leaving the make box searches the reference again: the same result, not told again.
    desde = len(sucesos)
    pulsar('Tab', control('push button', 'Ver Piezas esta Marca'))
    avisado(desde)
    desde = len(sucesos)
    sin_foco(lambda: teclas('space'), lambda: lista.get_child_count() == 29, 'Space on "Ver Piezas esta Marca"')
    avisado(desde, '29 bombas en la lista')
    pulsar('Tab', control('push button', 'Buscar Equivalentes'))

    # The list tells its current pump as it takes the focus and as the arrows move it.
    pulsar_en_lista('Tab', 'E104', '1 de 29')
    # The page of E117 does not load: the pane says so in its name.
    pulsar_en_lista('Down', 'E117', '2 de 29')
    comprobar(esperar(lambda: panel.get_name() == 'Página del producto: Página no disponible') is True,
              f'a page that did not load: the pane is named "{panel.get_name()}"')
    pulsar_en_lista('Up', 'E104', '1 de 29')
    # Each arrow loaded its pump's page: the page of E104 is back, loaded whole.
    # Meanwhile the elements of the pages being replaced go away under the walk.
    def pagina_de_e104():
        try:
            return documento() is not None and documento().get_name() == 'Bomba E104' \
                and encabezados(panel)[:1] == ['Bomba de agua E104']
        except GLib.Error:
            return False
    comprobar(esperar(pagina_de_e104) is True, 'the page of E104 did not come back')
    comprobar(panel.get_name() == 'Página del producto', f'the page loaded: the pane is named "{panel.get_name()}"')

    # The product page: read, scrolled by the keyboard, and left by Tab both ways.
    pulsar_en_pagina('Tab')
    pagina_leida(panel)
    titulo = next(o for o in descendientes(panel) if o.get_role_name() == 'heading')
    arriba = titulo.get_extents(Atspi.CoordType.SCREEN).y
    teclas('Next')
    comprobar(esperar(lambda: titulo.get_extents(Atspi.CoordType.SCREEN).y < arriba - 100) is True,
              f'Page Down in the page: its heading went from y={arriba} to '
              f'{titulo.get_extents(Atspi.CoordType.SCREEN).y}')
    pulsar('Tab', campo('Referencia KVR: '))
    pulsar_en_pagina('shift+Tab')
    pulsar_en_lista('shift+Tab', 'E104', '1 de 29')
    pulsar_en_pagina('Tab')
    pulsar('Tab', campo('Referencia KVR: '))

    # An order of three lines.
    pulsar('Tab', campo('PVP Recambista'))
    pulsar('Tab', campo('Coste directo Fabrica:'))
    pulsar('Tab', campo('CANTIDAD a PEDIR'))
    escribir('3')
    pulsar('Tab', campo('Importe euros'))
    pulsar('Tab', control('push button', 'Añadir al Pedido'))
    desde = len(sucesos)
    sin_foco(lambda: teclas('space', 'space', 'space'),
             lambda: memo.get_character_count() == 3 * len('E104=E104= 3 = 36,84\n') - 1, 'three order lines')
    avisado(desde, *(f'Línea añadida, importe 36,84; total del pedido {total}'
                     for total in ('36,84', '73,68', '110,52')))

    # The memo read line by line.
    pulsar('Tab', memo)
    linea = 'E104=E104= 3 = 36,84'

    def linea_del_cursor():
        posicion = memo.get_caret_offset()
        return posicion, memo.get_text_at_offset(posicion, Atspi.TextBoundaryType.LINE_START)

    teclas('ctrl+Home')
    comprobar(esperar(lambda: linea_del_cursor()[0] == 0) is True, f'Ctrl+Home: caret at {linea_del_cursor()[0]}')
    for tecla, numero in (('Down', 1), ('Down', 2), ('Up', 1), ('Up', 0)):
        teclas(tecla)
        inicio = numero * (len(linea) + 1)
        comprobar(esperar(lambda: linea_del_cursor()[0] == inicio) is True,
                  f'{tecla} to line {numero + 1}: caret at {linea_del_cursor()[0]}')
        rango = linea_del_cursor()[1]
        comprobar(rango.content.rstrip('\n') == linea and rango.start_offset == inicio,
                  f'line {numero + 1} reads "{rango.content}" from {rango.start_offset}')

    pulsar('Tab', campo('TOTAL PEDIDO'))
    pulsar('Tab', campo('Precio entre  Colaboradores'))
    pulsar('Tab', campo('Precio Clientes y Talleres:'))
    pulsar('Tab', referencia)

    textos(ventana, {
        'Referencia KVR: ': 'E104', 'Referencia DOLZ: ': 'A954', 'Referencia AIRTEX: ': '2555',
        'Coste directo Fabrica:': '12,28', 'Precio entre  Colaboradores': '34,38',
        'Precio Clientes y Talleres:': '51,57', 'PVP Recambista': '87,87', 'CANTIDAD a PEDIR': '3',
        'Importe euros': '36,84', 'TOTAL PEDIDO': '110,52',
        'Referencia BOMBA AGUA a buscar:': 'E104', 'Buscar Bombas por Marcas:': 'Todas',
    })

    # A reference not found: after the box, the reader is where the keyboard is.
    # The box tells the reader why; no notification repeats it.
    escribir('xyz')
    avisos_antes = len(sucesos)
    desde = len(focos)
    teclas('Tab')
    caja = esperar(lambda: next((f for f in focos[desde:] if f.get_role_name() == 'push button'), None))
    comprobar(caja is not None, f'no message box: {[descripcion(f) for f in focos[desde:]]}')
    desde = len(focos)
    teclas('Return')
    esperar(lambda: focos[desde:] and focos[-1] == referencia)
    esperar(lambda: False, 1.0)
    # The window, active again, first gives the focus back to where Tab had
    # put it, then the search puts it into the reference box.
    comprobar(focos[desde:] in ([referencia], [campo('Referencia DOLZ: '), referencia]),
              f'after the box: focus told on {[descripcion(f) for f in focos[desde:]]}')
    comprobar(avisos(avisos_antes) == [], f'not found: notifications {avisos(avisos_antes)}')
    escribir('e117')
    comprobar(esperar(lambda: llamar(referencia.get_name) == 'E117') is True,
              f'typed into the reference box: it shows "{referencia.get_name()}"')


if __name__ == '__main__':
    main()
    sys.exit(comun.terminar_pruebas())
