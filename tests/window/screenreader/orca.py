"""Orca, the screen reader, on the test's own buses, speaking to no sound
device, with its debug log as the record of what it says."""
import os
import re
import shutil
import subprocess
import time

import comun

ORCA_LISTA = 'Screen reader on.'
# SPEECH OUTPUT: 'Referencia AIRTEX:  read only text.'{'established': False}
# SPEECH OUTPUT: 'Bomba de agua E104'[{'established': False}]
# A text of several lines goes on in the next lines of the log, indented.
HABLA = re.compile(r"SPEECH OUTPUT: '([^\n]*?(?:\n[ \t][^\n]*?)*?)'(?: voice=\S+)? ?(?:\[?\{[^\n]*\}\]?|None)?$", re.M)


class NoArranca(Exception):
    """Orca cannot start on this machine."""


class Orca:
    def __init__(self, carpeta):
        self.carpeta = carpeta
        self.log = os.path.join(carpeta, 'orca.log')
        self.procesos = []

    def arrancar(self, personalizacion):
        for programa in ('orca', 'speech-dispatcher'):
            if shutil.which(programa) is None:
                raise NoArranca(f'{programa} is not installed (scripts/setup.sh installs it)')
        # speech-dispatcher and Orca keep their sockets, settings and caches here.
        for nombre, carpeta in (('XDG_RUNTIME_DIR', 'rt'), ('XDG_CONFIG_HOME', 'config'),
                                ('XDG_CACHE_HOME', 'cache')):
            ruta = os.path.join(self.carpeta, carpeta)
            os.makedirs(ruta, mode=0o700, exist_ok=True)
            os.environ[nombre] = ruta
        # Without a sound card, speech goes to ALSA's null device; with none at
        # all, Orca's first call to speech-dispatcher would never return.
        configuracion = os.path.join(self.carpeta, 'speechd')
        shutil.copytree('/etc/speech-dispatcher', configuracion)
        archivo = os.path.join(configuracion, 'speechd.conf')
        with open(archivo, encoding='utf-8') as f:
            texto = f.read()
        texto = re.sub(r'^#? *AudioOutputMethod .*$', 'AudioOutputMethod "alsa"', texto, flags=re.M)
        texto = re.sub(r'^#? *AudioALSADevice .*$', 'AudioALSADevice "null"', texto, flags=re.M)
        with open(archivo, 'w', encoding='utf-8') as f:
            f.write(texto)
        self._lanzar(['speech-dispatcher', '-C', configuracion, '-s', '-t', '0', '-L', self.carpeta])
        # Its own settings, and a log written line by line.
        preferencias = os.path.join(self.carpeta, 'orca')
        os.makedirs(preferencias)
        shutil.copy(personalizacion, os.path.join(preferencias, 'orca-customizations.py'))
        self._lanzar(['orca', f'--user-prefs={preferencias}', '--replace', f'--debug-file={self.log}'])
        if not comun.esperar(lambda: ORCA_LISTA in self.dichos() or self._terminado(), 180) \
                or self._terminado():
            raise NoArranca(f'Orca did not start: {self._salida()}')

    def _lanzar(self, orden):
        salida = open(os.path.join(self.carpeta, os.path.basename(orden[0]) + '.out'), 'w')
        self.procesos.append(subprocess.Popen(orden, stdout=salida, stderr=subprocess.STDOUT))

    def _terminado(self):
        return any(p.poll() is not None for p in self.procesos)

    def _salida(self):
        textos = []
        for proceso in self.procesos:
            nombre = os.path.join(self.carpeta, os.path.basename(proceso.args[0]) + '.out')
            with open(nombre, encoding='utf-8', errors='replace') as f:
                textos.append(f'{proceso.args[0]} (exit {proceso.poll()}): {f.read()[-2000:]}')
        return '; '.join(textos)

    def dichos(self):
        """Everything Orca has spoken so far, utterance by utterance."""
        try:
            with open(self.log, encoding='utf-8', errors='replace') as f:
                texto = f.read()
        except FileNotFoundError:
            return []
        return [re.sub(r'\n\s+', '\n', m.group(1)) for m in HABLA.finditer(texto)]

    def parar(self):
        for proceso in reversed(self.procesos):
            comun.parar(proceso)
