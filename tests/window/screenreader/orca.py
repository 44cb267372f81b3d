"""Orca, the screen reader, on a desktop session of its own, speaking to no
sound device, with its debug log as the record of what it says.

Orca ends every other Orca of the same user when it starts with --replace,
and refuses to start beside one without it; the screen reader of a developer
running the suites on their own desktop would go. So the whole session (its
session bus, the accessibility bus, speech-dispatcher, Orca and the program)
runs as a user id of its own, which no other process on the machine has, with
its folders given to that user: without --replace, this Orca ends nothing,
and no Orca of the machine's users sees it. Only root can do that."""
import glob
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import threading

import comun

ORCA_LISTA = 'Screen reader on.'
# SPEECH OUTPUT: 'Referencia AIRTEX:  read only text.'{'established': False}
# SPEECH OUTPUT: 'Bomba de agua E104'[{'established': False}]
# A text of several lines goes on in the next lines of the log, indented.
HABLA = re.compile(r"SPEECH OUTPUT: '([^\n]*?(?:\n[ \t][^\n]*?)*?)'(?: voice=\S+)? ?(?:\[?\{[^\n]*\}\]?|None)?$", re.M)
# Every event of the program that Orca puts in its queue, one line each:
# EVENT MANAGER: Queueing object:text-changed:insert [text | ...] (0,4,E104) from [application | ...]
EN_COLA = re.compile(r'^.*EVENT MANAGER: Queueing (\S+) .* from \[application \| ([^\]]*)\]$', re.M)
# What Orca does when too many events wait, dropping what was queued.
INUNDACION = 'Pruning event queue due to flood'

# Where the session of its own keeps its folders, under the test's folder.
CARPETAS = {'HOME': 'home', 'XDG_RUNTIME_DIR': 'rt', 'XDG_CONFIG_HOME': 'config', 'XDG_CACHE_HOME': 'cache',
            'XDG_DATA_HOME': 'datos'}
# How long speech-dispatcher and Orca may take to start on a loaded machine.
ESPERA_ARRANQUE = 180.0
INTENTOS_HABLA = 3
# Marks the test's second run, inside the session of its own.
DENTRO = 'TST_ORCA_USUARIO_PROPIO'


class NoArranca(Exception):
    """Orca cannot start on this machine."""


def _uid_libre():
    """A user id that no process on the machine has and no account names."""
    usados = set()
    for entrada in os.listdir('/proc'):
        if entrada.isdigit():
            try:
                usados.add(os.stat(f'/proc/{entrada}').st_uid)
            except FileNotFoundError:
                pass
    with open('/etc/passwd', encoding='utf-8', errors='replace') as f:
        usados |= {int(c[2]) for c in (l.split(':') for l in f) if len(c) > 2 and c[2].isdigit()}
    # This process's own number is unique while it runs: two runs side by side
    # never get the same id.
    uid = 200000 + os.getpid()
    while uid in usados:
        uid += 1
    return uid


def _procesos_de(uid):
    """The processes of a user that still run (not those that ended unreaped)."""
    pids = []
    for entrada in os.listdir('/proc'):
        if entrada.isdigit():
            try:
                with open(f'/proc/{entrada}/status', encoding='utf-8') as f:
                    campos = dict(l.split(':', 1) for l in f if ':' in l)
            except OSError:
                continue
            if int(campos['Uid'].split()[0]) == uid and not campos['State'].strip().startswith('Z'):
                pids.append(int(entrada))
    return pids


def dentro():
    """Whether this is the test's run in the session of its own."""
    return os.environ.get(DENTRO) is not None


def como_usuario_propio(carpeta):
    """Runs this script again as a user of its own, with the test's folder
    given to it, and returns its exit code. Raises NoArranca where this
    process cannot change its user (not root)."""
    if os.geteuid() != 0:
        raise NoArranca('running Orca without ending the user\'s own Orca needs a user of its own, '
                        'and only root can run the test as one')
    if shutil.which('setpriv') is None:
        raise NoArranca('setpriv is not installed (util-linux)')
    nss = next(iter(glob.glob('/usr/lib/*/libnss_wrapper.so')), None)
    if nss is None:
        raise NoArranca('nss_wrapper is not installed (libnss-wrapper; scripts/setup.sh installs it)')
    uid = _uid_libre()
    entorno = {k: v for k, v in os.environ.items()
               if k not in ('DBUS_SESSION_BUS_ADDRESS', 'XAUTHORITY', 'SESSION_MANAGER', 'AT_SPI_BUS_ADDRESS')}
    for nombre, sub in CARPETAS.items():
        ruta = os.path.join(carpeta, sub)
        os.makedirs(ruta, mode=0o700, exist_ok=True)
        entorno[nombre] = ruta
    # The session bus and speech-dispatcher look their user up: nss_wrapper
    # answers from the test's own files.
    usuario = f'orca{uid}'
    with open(os.path.join(carpeta, 'passwd'), 'w', encoding='utf-8') as f:
        f.write(f'{usuario}:x:{uid}:{uid}:Orca test:{entorno["HOME"]}:/bin/sh\n')
    with open(os.path.join(carpeta, 'group'), 'w', encoding='utf-8') as f:
        f.write(f'{usuario}:x:{uid}:\n')
    entorno.update({DENTRO: carpeta, 'USER': usuario, 'LOGNAME': usuario, 'LD_PRELOAD': nss,
                    'NSS_WRAPPER_PASSWD': os.path.join(carpeta, 'passwd'),
                    'NSS_WRAPPER_GROUP': os.path.join(carpeta, 'group')})
    for raiz, subcarpetas, archivos in os.walk(carpeta):
        for nombre in [raiz] + [os.path.join(raiz, n) for n in subcarpetas + archivos]:
            os.chown(nombre, uid, uid)
    orden = ['setpriv', f'--reuid={uid}', f'--regid={uid}', '--clear-groups', '--inh-caps=-all',
             '--bounding-set=-all', '--no-new-privs', '--', sys.executable] + sys.argv
    print(f'Orca\'s session runs as user id {uid}', flush=True)
    proceso = subprocess.Popen(orden, env=entorno, cwd=entorno['HOME'])
    try:
        return proceso.wait()
    finally:
        comun.parar(proceso)
        # Whatever of that session is still running is this test's own: that
        # id is no one else's.
        restos = _procesos_de(uid)
        nombres = []
        for pid in restos:
            try:
                with open(f'/proc/{pid}/cmdline', 'rb') as f:
                    programa = f.read().split(b'\0')[0].decode(errors='replace')
                nombres.append(f'{pid} {programa}')
            except OSError:
                pass
        for pid in restos:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        if restos:
            print(f'ended what the session left running: {nombres}', flush=True)


class Orca:
    def __init__(self, carpeta):
        self.carpeta = carpeta
        self.log = os.path.join(carpeta, 'orca.log')
        self.procesos = []
        self._habla = None
        self._parando = threading.Event()
        # How each crash of speech-dispatcher ended it, in order.
        self.reinicios_habla = []

    def arrancar(self, personalizacion):
        """The session's buses, speech and Orca, as this process's user,
        with this process's folders (XDG_RUNTIME_DIR and the rest)."""
        for programa in ('orca', 'speech-dispatcher', 'dbus-daemon'):
            if shutil.which(programa) is None:
                raise NoArranca(f'{programa} is not installed (scripts/setup.sh installs it)')
        lanzador = '/usr/libexec/at-spi-bus-launcher'
        if not os.access(lanzador, os.X_OK):
            raise NoArranca(f'{lanzador} is not installed (at-spi2-core)')
        # The session bus of its own; the accessibility bus on it, which Orca
        # and the program find through the session bus and the X server.
        bus = subprocess.run(['dbus-daemon', '--session', '--fork', '--nopidfile', '--print-address=1',
                              '--print-pid=1'], capture_output=True, text=True, check=True).stdout.split()
        os.environ['DBUS_SESSION_BUS_ADDRESS'], self.pid_bus = bus[0], int(bus[1])
        self._lanzar([lanzador, '--launch-immediately'])
        # Without a sound card, speech goes to ALSA's null device; with none at
        # all, Orca's first call to speech-dispatcher would never return. The
        # configuration is the session user's own (XDG_CONFIG_HOME), so that a
        # speech-dispatcher started for it never reads the system's, whose audio
        # output blocks without a sound card; and it forbids autospawn.
        configuracion = os.path.join(os.environ.get('XDG_CONFIG_HOME', self.carpeta), 'speech-dispatcher')
        shutil.copytree('/etc/speech-dispatcher', configuracion)
        archivo = os.path.join(configuracion, 'speechd.conf')
        with open(archivo, encoding='utf-8') as f:
            texto = f.read()
        texto = re.sub(r'^#? *AudioOutputMethod .*$', 'AudioOutputMethod "alsa"', texto, flags=re.M)
        texto = re.sub(r'^#? *AudioALSADevice .*$', 'AudioALSADevice "null"', texto, flags=re.M)
        texto = re.sub(r'^#? *DisableAutoSpawn *$', 'DisableAutoSpawn', texto, flags=re.M)
        # One output module, named: without it the server starts every module it
        # finds, and gives up ("No speech output modules were loaded") when they
        # are slow to answer on a loaded machine.
        texto += '\nAddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\nDefaultModule espeak-ng\n'
        with open(archivo, 'w', encoding='utf-8') as f:
            f.write(texto)
        # Its own socket, which Orca is told of (SPEECHD_ADDRESS); Orca's client
        # may not start a server of its own (SPEECHD_CMD names no program): when
        # it cannot reach this one, speech fails and the test says so, instead of
        # a second server with the system's configuration taking the session's
        # default socket and blocking Orca on audio.
        self.socket_habla = os.path.join(self.carpeta, 'speechd.sock')
        os.environ['SPEECHD_ADDRESS'] = f'unix_socket:{self.socket_habla}'
        os.environ['SPEECHD_CMD'] = os.path.join(self.carpeta, 'no-autospawn-in-this-test')
        orden = ['speech-dispatcher', '-C', configuracion, '-s', '-t', '0', '-L', self.carpeta,
                 '-c', 'unix_socket', '-S', self.socket_habla, '-P', os.path.join(self.carpeta, 'speechd.pid')]
        # A server that ends before it answers (its module too slow to start
        # under load) is started again, a few times, each time saying why.
        for intento in range(1, INTENTOS_HABLA + 1):
            self._lanzar(orden)
            if comun.esperar(lambda: self._habla_escucha() or self._terminado(), ESPERA_ARRANQUE) \
                    and not self._terminado():
                break
            motivo = (f'speech-dispatcher did not answer on {self.socket_habla} within '
                      f'{ESPERA_ARRANQUE:.0f} s (start {intento} of {INTENTOS_HABLA}): {self._salida()}')
            if intento == INTENTOS_HABLA:
                raise NoArranca(motivo)
            print(motivo, flush=True)
            comun.parar(self.procesos.pop())
        self._habla = len(self.procesos) - 1
        threading.Thread(target=self._vigilar_habla, args=(orden,), daemon=True).start()
        # Its own settings, and a log written line by line.
        preferencias = os.path.join(self.carpeta, 'orca')
        os.makedirs(preferencias)
        shutil.copy(personalizacion, os.path.join(preferencias, 'orca-customizations.py'))
        self._lanzar(['orca', f'--user-prefs={preferencias}', f'--debug-file={self.log}'])
        if not comun.esperar(lambda: ORCA_LISTA in self.dichos() or self._terminado(), ESPERA_ARRANQUE) \
                or self._terminado():
            raise NoArranca(f'Orca did not say "{ORCA_LISTA}" within {ESPERA_ARRANQUE:.0f} s: {self._salida()}')

    def _habla_escucha(self):
        """Whether speech-dispatcher accepts connections on its socket."""
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as conexion:
            try:
                conexion.connect(self.socket_habla)
            except OSError:
                return False
        return True

    def _vigilar_habla(self, orden):
        """speech-dispatcher 0.11.4 can crash as Orca speaks (a module's event
        that comes late, after a stop, finds no module speaking: a segfault),
        the likelier the more loaded the machine. Orca's client reconnects to
        the same socket on its next call: the server is started again at once,
        a few times at most, each crash recorded."""
        while not self._parando.wait(0.1):
            proceso = self.procesos[self._habla]
            if proceso.poll() is None:
                continue
            if len(self.reinicios_habla) >= INTENTOS_HABLA:
                return
            self.reinicios_habla.append(f'exit {proceso.returncode}: {self._final(orden[0])}')
            print(f'speech-dispatcher ended (exit {proceso.returncode}) as Orca spoke; started again', flush=True)
            salida = open(os.path.join(self.carpeta, orden[0] + '.out'), 'a')
            self.procesos[self._habla] = subprocess.Popen(orden, stdout=salida, stderr=subprocess.STDOUT)

    def caidos(self):
        """The session's programs that have ended, each with its exit code and
        the end of what it wrote (speech-dispatcher only once it is no longer
        started again); empty while they all run."""
        textos = []
        for numero, proceso in enumerate(self.procesos):
            if numero == self._habla and len(self.reinicios_habla) < INTENTOS_HABLA:
                continue
            if proceso.poll() is not None:
                textos.append(f'{proceso.args[0]} ended (exit {proceso.poll()}): {self._final(proceso.args[0])}')
        return textos

    def _final(self, programa):
        nombres = [os.path.join(self.carpeta, os.path.basename(programa) + '.out')]
        if os.path.basename(programa) == 'speech-dispatcher':
            nombres.append(os.path.join(self.carpeta, 'speech-dispatcher.log'))
        textos = []
        for nombre in nombres:
            try:
                with open(nombre, encoding='utf-8', errors='replace') as f:
                    textos.append(f.read()[-2000:])
            except FileNotFoundError:
                pass
        return ' | '.join(textos)

    def _lanzar(self, orden):
        salida = open(os.path.join(self.carpeta, os.path.basename(orden[0]) + '.out'), 'w')
        self.procesos.append(subprocess.Popen(orden, stdout=salida, stderr=subprocess.STDOUT))

    def _terminado(self):
        return any(p.poll() is not None for p in self.procesos)

    def _salida(self):
        textos = []
        for proceso in self.procesos:
            textos.append(f'{proceso.args[0]} (exit {proceso.poll()}): {self._final(proceso.args[0])}')
        return '; '.join(textos)

    def _texto(self):
        try:
            with open(self.log, encoding='utf-8', errors='replace') as f:
                return f.read()
        except FileNotFoundError:
            return ''

    def dichos(self):
        """Everything Orca has spoken so far, utterance by utterance."""
        return [re.sub(r'\n\s+', '\n', m.group(1)) for m in HABLA.finditer(self._texto())]

    def en_cola(self, aplicacion):
        """The types of the program's events Orca has queued so far, in order."""
        return [m.group(1) for m in EN_COLA.finditer(self._texto()) if m.group(2) == aplicacion]

    def inundado(self):
        """Whether Orca has dropped queued events for their number."""
        return INUNDACION in self._texto()

    def parar(self):
        self._parando.set()
        for proceso in reversed(self.procesos):
            comun.parar(proceso)
        if getattr(self, 'pid_bus', None) is not None:
            try:
                os.kill(self.pid_bus, signal.SIGTERM)
            except ProcessLookupError:
                pass
