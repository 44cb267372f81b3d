#!/usr/bin/env python3
"""Writes the built-in catalogue content: equivalencias.csv and bombas.csv.

The two CSV files are what the build compiles and what a maintainer edits by
hand; this script only produced their first version. It builds the content
from the structure below, checks every figure the content has to meet and
writes nothing if one is off. Standard library only; the fixed seed makes
every run write the same bytes.

    python3 catalogue/tools/generar_contenido.py [output dir]
"""

import collections
import pathlib
import random
import statistics
import sys

SEMILLA = 20240611

# --- The catalogue --------------------------------------------------------

# Record order: (code, DOLZ letter, applications).
BOMBAS = [
    ("E104", "A", "Audi, Seat, Skoda, VW"),
    ("E117", "A", "Audi, Seat, Skoda, VW"),
    ("E122", "A", "Audi, VW"),
    ("E131", "A", "Seat, Skoda, VW"),
    ("E131-1", "A", "Seat, Skoda, VW"),
    ("E140", "A", "Audi, Ford, Seat, VW"),
    ("E152", "A", "Audi, Seat, Skoda, VW"),
    ("E163", "A", "Audi, VW"),
    ("E170", "A", "Seat, Skoda, VW"),
    ("EA201", "A", "Audi, Seat, Skoda, VW"),
    ("EA214", "A", "Audi, VW"),
    ("B305", "F", "Ford"),
    ("B312", "F", "Ford, Mazda"),
    ("B327", "F", "Ford, Mazda, Volvo"),
    ("B340", "C", "Citroen, Ford, Mazda, Peugeot, Volvo"),
    ("D402", "R", "Dacia, Renault"),
    ("D415", "R", "Nissan, Opel, Renault, Vauxhall"),
    ("D415-1", "R", "Dacia, Nissan, Renault"),
    ("DN420", "R", "Nissan, Renault"),
    ("G501", "O", "Opel, Vauxhall"),
    ("G514", "O", "Opel, Vauxhall"),
    ("GS530", "O", "Alfa Romeo, Cadillac, Fiat, Lancia, Opel, Saab, Vauxhall"),
    ("H601", "C", "Citroen, Peugeot"),
    ("H612", "C", "Citroen, Fiat, Lancia, Peugeot"),
    ("J702", "T", "Alfa Romeo, Fiat, Lancia"),
    ("J715", "T", "Fiat, Lancia, Opel, Vauxhall"),
    ("K801", "S", "Fiat, Opel, Vauxhall"),
    ("KM810", "M", "Hyundai, Mitsubishi"),
    ("LV903", "V", "Volvo"),
]

# Table order of the runs, and the size of each run.
ORDEN_TRAMOS = [
    "E131", "E104", "B305", "D402", "E122", "G501", "E117", "H601", "E152", "J702",
    "E131-1", "B312", "D415", "EA201", "GS530", "E140", "KM810", "E163", "H612", "D415-1",
    "B327", "E170", "G514", "K801", "EA214", "J715", "DN420", "B340", "LV903",
]
TAMANOS = {
    "LV903": 12, "J702": 15, "G514": 16, "DN420": 18, "D415-1": 19, "G501": 20,
    "J715": 21, "D402": 21, "K801": 22, "EA214": 22, "B327": 23, "B312": 24,
    "B305": 25, "E163": 25, "H612": 26, "KM810": 27, "H601": 28, "GS530": 34,
    "D415": 35, "B340": 36, "E131-1": 36, "E122": 42, "E170": 48, "EA201": 52,
    "E140": 56, "E131": 62, "E152": 68, "E117": 78, "E104": 86,
}

# Rows per brand over the whole table.
FILAS_POR_MARCA = {
    "SEAT": 96, "SKODA": 96, "VOLKSWAGEN": 96, "AUDI": 91, "FORD": 47, "QUINTON HAZELL": 32,
    "AIRTEX": 30, "SALERI": 30, "DOLZ": 29, "KVR": 29, "SKF": 27, "VALEO": 27,
    "RENAULT": 25, "METELLI": 23, "GRAF": 22, "OPEL": 21, "BUGATTI": 20, "RUVILLE": 20,
    "DELPHI": 19, "CITROEN": 15, "PEUGEOT": 15, "SASIC": 14, "SUZUKI": 13, "VAUXHALL": 13,
    "HEPU": 12, "FIAT": 10, "VOLVO": 10, "FIRST LINE": 7, "LANCIA": 7, "NISSAN": 7,
    "MAZDA": 6, "OPEL VAN": 6, "SAAB": 5, "CHRYSLER": 4, "DACIA": 4, "DODGE": 4, "GGT": 4,
    "JEEP": 4, "MITSUBISHI": 4, "KWP": 3, "RENAULT VAN": 3, "ROVER": 3, "TEMOT": 3,
    "AUTEX": 2, "CONTITECH": 2, "GATES": 2, "HUTCHINSON": 2, "HYUNDAI": 2, "IDROMEC": 2,
    "MEYLE": 2, "NISSAN VAN": 2, "SACHS": 2, "TOYOTA": 2,
    "AISIN": 1, "ALFA ROMEO": 1, "AQUAPLUS": 1, "BOSCH": 1, "CADILLAC": 1, "CIFAM": 1,
    "GENERAL MOTORS": 1, "GERI": 1, "GK": 1, "GP": 1, "HERTH": 1, "HK": 1, "HONDA": 1,
    "LADA": 1, "MINI": 1, "OPTIMAL": 1, "PEX": 1, "SWAG": 1, "Saleri SIL": 1,
    "TRISCAN": 1, "VEMO": 1,
}

VAG = ("AUDI", "SEAT", "SKODA", "VOLKSWAGEN")
MARCAS_BOMBA_VARIOS_CODIGOS = ("BUGATTI", "QUINTON HAZELL", "SALERI", "SKF", "VALEO", "DELPHI")

MARCAS_CAJA = [
    "Alfa Romeo", "Audi", "BMW", "Chevrolet", "Chrysler", "Citroen", "Dacia", "Daewoo", "Fiat",
    "Ford", "Honda", "Hyundai", "Isuzu", "Jaguar", "Jeep", "Kia", "Lada", "Lancia", "Mercedes",
    "Mazda", "Mini", "Mitsubishi", "Nissan", "Opel", "Peugeot", "Porsche", "Renault", "Rover",
    "Saab", "Seat", "Skoda", "Smart", "Ssangyong", "Subaru", "Suzuki", "Tata", "Toyota",
    "Vauxhall", "Volkswagen", "Volvo",
]
NOMBRES_APLICACIONES = [
    "Alfa Romeo", "Audi", "Cadillac", "Citroen", "Dacia", "Fiat", "Ford", "Hyundai", "Lancia",
    "Mazda", "Mitsubishi", "Nissan", "Opel", "Peugeot", "Renault", "Saab", "Seat", "Skoda",
    "VW", "Vauxhall", "Volvo",
]

# Engine families of the VAG pumps: the first three characters of their part numbers.
PREFIJOS_VAG = {
    "E104": ["038", "045", "03G"], "E117": ["03L", "03G", "045"], "E122": ["06A", "058", "06B"],
    "E131": ["036", "03C", "030"], "E131-1": ["036", "03C", "030"], "E140": ["028", "1J0", "038"],
    "E152": ["06H", "06J", "059"], "E163": ["077", "078", "06E"], "E170": ["030", "032", "03D"],
    "EA201": ["04E", "04C", "059"], "EA214": ["079", "059", "06M"],
}


class Generador:
    def __init__(self):
        self.rng = random.Random(SEMILLA)
        self.codigos = [b[0] for b in BOMBAS]
        self.usadas = set(self.codigos)
        # Hyphen-blind forms taken: a reference never differs from another by a hyphen alone,
        # apart from the two SUZUKI numbers written both ways on purpose.
        self.sin_guiones = {c.replace("-", "") for c in self.codigos}
        self.filas = {c: [] for c in self.codigos}  # run -> [(brand, ref)], KVR row apart
        self.vag = []  # VAG part-number slots, texts given once the digit budget is known

    # -- reference styles --------------------------------------------------

    def d(self, n, primero_no_cero=False):
        texto = "".join(self.rng.choice("0123456789") for _ in range(n))
        if primero_no_cero and texto[0] == "0":
            texto = self.rng.choice("123456789") + texto[1:]
        return texto

    def letra(self, letras="ABCDEFGHJKLMNPRSTVWXZ"):
        return self.rng.choice(letras)

    def estilo(self, nombre):
        d, letra, rng = self.d, self.letra, self.rng
        estilos = {
            "ford": lambda: "1" + d(6),
            "ford13": lambda: rng.choice(["1S7G", "XS4Q", "3M5Q", "2S6Q"]) + "8591"
                              + letra("ABC") + d(1) + letra() + letra() + letra(),
            "mazda_h": lambda: rng.choice(["RF2A", "RF5C", "Y401", "WL01", "ZJ20", "R2AA"])
                               + "-15-010" + rng.choice(["", "A", "B", "C"]),
            "mazda": lambda: rng.choice(["RF7J", "SH01", "Y650", "WLAA"]) + "15010"
                             + rng.choice(["", "A", "B", "C", "D"]),
            "volvo_h": lambda: rng.choice(["8694", "8699", "3075", "9458"]) + "-" + d(3),
            "volvo": lambda: rng.choice(["86" + d(5), "307" + d(5), "313" + d(5)]),
            "renault_d": lambda: rng.choice(["7701", "7700", "8200"]) + d(6),
            "renault_a": lambda: "21010" + d(4) + "R",
            "nissan_h": lambda: "21010-" + rng.choice(["00Q", "BN7", "JD0", "EB3", "AW0", "VK5", "7J4"])
                                + d(1) + letra(),
            "opel": lambda: rng.choice(["1334" + d(3), "93" + d(6), "55" + d(6), "24" + d(6)]),
            "fiat": lambda: rng.choice(["46", "55", "71", "60"]) + d(6),
            "psa_d": lambda: "96" + d(6) + "80",
            "psa_a": lambda: "1201" + letra("ABCEFGHJKLNRS") + d(1),
            "mitsu": lambda: rng.choice(["MD" + d(6), "MN" + d(6), "1300A" + d(3)]),
            "toyota_h": lambda: "16100-" + rng.choice(["0H", "09", "29", "39"]) + d(3),
            "rover": lambda: rng.choice(["PEB" + d(6), "GWP" + d(3, True)]),
            "honda": lambda: "19200" + rng.choice(["P2A", "PLZ", "RBD", "P08"]) + d(3),
            "mini": lambda: "11517" + d(6),
            "suzuki": lambda: "17400" + d(2) + letra("DEFGJK") + d(2),
            "suzuki13": lambda: "17400" + d(2) + letra("DEFGJK") + d(2) + "000",
            "airtex": lambda: d(4, True),
            "qh": lambda: "QCP" + d(4, True),
            "saleri": lambda: "PA" + d(4, True),
            "skf": lambda: "VKPC" + d(5, True),
            "valeo": lambda: "506" + d(3),
            "metelli_h": lambda: "24-" + d(4),
            "metelli": lambda: "24" + d(5),
            "graf": lambda: "PA" + d(rng.choice([3, 4]), True),
            "bugatti": lambda: "PA" + d(5, True),
            "ruville": lambda: "65" + d(3),
            "delphi": lambda: "WP" + d(4, True),
            "sasic": lambda: "36" + d(5),
            "hepu": lambda: "P" + d(3, True),
            "firstline": lambda: "FWP" + d(4, True),
            "ggt": lambda: "WPG" + d(4),
            "kwp": lambda: "10" + d(3),
            "temot_h": lambda: "TW-" + d(4, True),
            "autex": lambda: "7" + d(5),
            "contitech": lambda: "CT" + d(4, True) + "WP1",
            "gates": lambda: "WP0" + d(3),
            "hutchinson": lambda: "WP" + d(3, True),
            "idromec": lambda: "DP" + d(4),
            "meyle": lambda: "113" + d(7),
            "sachs": lambda: "SW" + d(5),
            "aisin": lambda: "WPV" + d(3),
            "aquaplus": lambda: "855" + d(3),
            "bosch": lambda: "1987949" + d(3),
            "herth": lambda: "J151" + d(4),
            "swag": lambda: "30" + d(6),
            "triscan": lambda: "8600" + d(5),
            "vemo": lambda: "V15" + d(6),
        }
        return estilos[nombre]

    def nueva(self, estilo):
        generar = self.estilo(estilo)
        while True:
            texto = generar()
            if self.libre(texto):
                self.tomar(texto)
                return texto

    def libre(self, texto):
        return texto not in self.usadas and texto.replace("-", "") not in self.sin_guiones

    def tomar(self, texto):
        self.usadas.add(texto)
        self.sin_guiones.add(texto.replace("-", ""))

    # -- rows --------------------------------------------------------------

    def poner(self, codigo, marcas, ref):
        for marca in marcas:
            self.filas[codigo].append((marca, ref))

    def grupo(self, codigo, marcas, estilo, veces=1):
        refs = []
        for _ in range(veces):
            ref = self.nueva(estilo)
            self.poner(codigo, marcas, ref)
            refs.append(ref)
        return refs

    def hueco_vag(self, codigo, marcas, admite_digitos=True):
        hueco = {"codigo": codigo, "marcas": list(marcas), "digitos": False,
                 "admite_digitos": admite_digitos, "ref": None}
        self.vag.append(hueco)
        for marca in marcas:
            self.filas[codigo].append((marca, hueco))
        return hueco


def generar():
    g = Generador()
    rng = g.rng

    # DOLZ and AIRTEX references of the catalogue.
    ref_dolz, ref_airtex = {}, {}
    for codigo, letra_dolz, _ in BOMBAS:
        while True:
            texto = letra_dolz + g.d(3, True)
            if g.libre(texto):
                break
        g.tomar(texto)
        ref_dolz[codigo] = texto
        ref_airtex[codigo] = g.nueva("airtex")
    for codigo in g.codigos:
        g.poner(codigo, ["DOLZ"], ref_dolz[codigo])
        g.poner(codigo, ["AIRTEX"], ref_airtex[codigo])
    # A superseded AIRTEX number still listed beside the current one.
    g.grupo("E104", ["AIRTEX"], "airtex")

    # VAG part numbers: shared by the four group makes, plus each make's own.
    vag_compartidas = {"E131": 9, "E104": 14, "E122": 6, "E117": 12, "E152": 10, "E131-1": 5,
                       "EA201": 8, "E140": 5, "E163": 4, "E170": 7, "EA214": 3}
    vag_propias = {  # AUDI, SEAT, SKODA, VOLKSWAGEN
        "E131": (0, 1, 2, 1), "E104": (1, 1, 2, 1), "E122": (2, 0, 0, 1), "E117": (1, 1, 1, 1),
        "E152": (1, 1, 2, 1), "E131-1": (0, 1, 2, 1), "EA201": (1, 1, 1, 1), "E140": (0, 1, 0, 1),
        "E163": (1, 0, 0, 0), "E170": (0, 1, 2, 1), "EA214": (1, 0, 0, 0),
    }
    # One row entered twice in each of two runs. Those two numbers stay out of the
    # digits-only budget below, which counts a shared VAG number as four rows.
    dos_veces = {"E104": "SEAT", "E117": "SKODA"}
    for codigo, veces in vag_compartidas.items():
        for i in range(veces):
            repetida = i == 0 and codigo in dos_veces
            hueco = g.hueco_vag(codigo, VAG, admite_digitos=not repetida)
            if repetida:
                g.filas[codigo].append((dos_veces[codigo], hueco))
        for marca, veces_propia in zip(VAG, vag_propias[codigo]):
            for _ in range(veces_propia):
                g.hueco_vag(codigo, [marca])
    # Ford Galaxy, Seat Alhambra and VW Sharan: the VAG numbers listed under Ford too.
    for _ in range(4):
        g.hueco_vag("E140", ["FORD", "SEAT", "VOLKSWAGEN"], admite_digitos=False)
    g.grupo("E140", ["FORD"], "ford", 3)

    # Ford, Mazda, Volvo.
    g.grupo("B305", ["FORD"], "ford", 14)
    g.grupo("B305", ["FORD"], "ford13")
    g.grupo("B312", ["FORD"], "ford", 7)
    g.grupo("B312", ["FORD", "MAZDA"], "mazda", 3)
    g.grupo("B312", ["MAZDA"], "mazda_h")
    g.grupo("B327", ["FORD"], "ford", 5)
    g.grupo("B327", ["FORD", "VOLVO"], "volvo", 3)
    g.grupo("B327", ["MAZDA"], "mazda_h")
    g.grupo("B327", ["VOLVO"], "volvo_h")
    g.grupo("B340", ["FORD"], "ford", 7)
    g.grupo("B340", ["MAZDA"], "mazda_h")
    g.grupo("B340", ["VOLVO"], "volvo")
    g.grupo("B340", ["VOLVO"], "volvo_h")
    g.grupo("B340", ["MINI"], "mini")
    g.grupo("LV903", ["VOLVO"], "volvo", 2)
    g.grupo("LV903", ["VOLVO"], "volvo_h", 2)

    # Citroen and Peugeot share their numbers; the PSA people carriers also went out as Fiat and Lancia.
    def psa():
        return "psa_d" if rng.random() < 0.5 else "psa_a"
    for codigo, veces in (("H601", 6), ("B340", 3), ("H612", 3)):
        for _ in range(veces):
            g.grupo(codigo, ["CITROEN", "PEUGEOT"], psa())
    for _ in range(3):
        g.grupo("H612", ["CITROEN", "PEUGEOT", "FIAT", "LANCIA"], psa())
    g.grupo("H601", ["TOYOTA"], "toyota_h", 2)
    g.grupo("H601", ["ROVER"], "rover", 2)
    g.grupo("H601", ["HONDA", "ROVER"], "honda")

    # Renault, Dacia, Nissan and the vans built on Renault engines.
    def renault():
        return "renault_d" if rng.random() < 0.7 else "renault_a"
    for _ in range(2):  # listed for both makes under two pumps
        ref = g.nueva(renault())
        g.poner("D402", ["RENAULT", "DACIA"], ref)
        g.poner("D415-1", ["RENAULT", "DACIA"], ref)
    g.grupo("D402", ["RENAULT", "LADA"], renault())
    g.grupo("D402", ["RENAULT"], renault(), 5)
    g.grupo("D415", ["RENAULT", "RENAULT VAN", "NISSAN", "OPEL", "OPEL VAN", "VAUXHALL"], renault(), 2)
    g.grupo("D415", ["RENAULT", "RENAULT VAN", "OPEL", "OPEL VAN"], renault())
    for codigo, veces in (("D415", 4), ("D415-1", 4), ("DN420", 4)):
        for _ in range(veces):
            g.grupo(codigo, ["RENAULT"], renault())
    g.grupo("D415-1", ["NISSAN"], "nissan_h")
    g.grupo("DN420", ["NISSAN", "NISSAN VAN"], "nissan_h", 2)
    g.grupo("DN420", ["NISSAN"], "nissan_h", 2)

    # Opel, Vauxhall, Saab and the other GM makes.
    g.grupo("GS530", ["OPEL", "VAUXHALL", "SAAB", "GENERAL MOTORS", "CADILLAC"], "opel")
    g.grupo("GS530", ["OPEL", "VAUXHALL", "SAAB"], "opel", 4)
    g.grupo("G501", ["OPEL", "VAUXHALL", "OPEL VAN"], "opel", 2)
    g.grupo("G514", ["OPEL", "VAUXHALL", "OPEL VAN"], "opel")
    for codigo in ("G514", "J715", "K801"):
        g.grupo(codigo, ["OPEL", "VAUXHALL"], "opel")
    for codigo, veces in (("G501", 3), ("G514", 2), ("J715", 1), ("K801", 1)):
        g.grupo(codigo, ["OPEL"], "opel", veces)

    # Fiat, Lancia, Alfa Romeo.
    g.grupo("J702", ["FIAT", "LANCIA", "ALFA ROMEO"], "fiat")
    for codigo in ("J702", "GS530", "J715"):
        g.grupo(codigo, ["FIAT", "LANCIA"], "fiat")
    for codigo in ("J702", "J715", "K801"):
        g.grupo(codigo, ["FIAT"], "fiat")

    # Suzuki: two numbers written with the hyphen under one pump and without it under another.
    pares = []
    for _ in range(2):
        while True:
            sin_guion = g.estilo("suzuki")()
            con_guion = sin_guion[:5] + "-" + sin_guion[5:]
            if g.libre(sin_guion):
                break
        g.tomar(sin_guion)
        g.usadas.add(con_guion)
        pares.append((con_guion, sin_guion))
    g.poner("K801", ["SUZUKI"], pares[0][0])
    g.poner("J715", ["SUZUKI"], pares[0][1])
    g.poner("J715", ["SUZUKI"], pares[1][0])
    g.poner("K801", ["SUZUKI"], pares[1][1])

    def suzuki_h():
        texto = g.nueva("suzuki")
        return texto[:5] + "-" + texto[5:]
    for codigo, veces in (("K801", 3), ("J715", 2), ("D415", 1)):
        for _ in range(veces):
            g.poner(codigo, ["SUZUKI"], suzuki_h())
    g.grupo("K801", ["SUZUKI"], "suzuki13", 2)
    g.grupo("D415", ["SUZUKI"], "suzuki")

    # Chrysler, Dodge and Jeep engines shared with Mitsubishi and Hyundai.
    g.grupo("KM810", ["CHRYSLER", "DODGE", "JEEP", "MITSUBISHI", "HYUNDAI"], "mitsu", 2)
    g.grupo("KM810", ["CHRYSLER", "DODGE", "JEEP", "MITSUBISHI"], "mitsu", 2)

    # Pump makers' references that cover two or three pumps.
    estilos_bomba = {"SALERI": "saleri", "QUINTON HAZELL": "qh", "SKF": "skf", "VALEO": "valeo",
                     "BUGATTI": "bugatti", "DELPHI": "delphi"}
    varios_codigos = [
        ("SALERI", ["E104", "E117", "E152"]), ("SALERI", ["E131", "E131-1"]),
        ("SALERI", ["G501", "G514"]), ("QUINTON HAZELL", ["E122", "E163", "EA214"]),
        ("QUINTON HAZELL", ["D415", "D415-1"]), ("QUINTON HAZELL", ["H601", "H612"]),
        ("SKF", ["E104", "E117", "EA201"]), ("SKF", ["B312", "B327"]),
        ("VALEO", ["E131", "E131-1", "E170"]), ("VALEO", ["J702", "GS530"]),
        ("BUGATTI", ["E152", "EA201"]), ("BUGATTI", ["D402", "D415-1"]),
        ("DELPHI", ["E104", "E117", "E140"]),
    ]
    refs_varios = {}
    for marca, codigos in varios_codigos:
        ref = g.nueva(estilos_bomba[marca])
        refs_varios[(marca, codigos[0])] = ref
        for codigo in codigos:
            g.poner(codigo, [marca], ref)

    # Slash rows: the reference of the row before, and a second one of four characters.
    def barra(marca, codigo, primera):
        while True:
            segunda = g.d(4, True)
            texto = primera + "/" + segunda
            if g.libre(segunda) and g.libre(texto):
                break
        g.tomar(segunda)
        g.tomar(texto)
        filas = g.filas[codigo]
        posicion = filas.index((marca, primera))
        filas.insert(posicion + 1, (marca, texto))
    barra("SALERI", "E104", refs_varios[("SALERI", "E104")])
    barra("QUINTON HAZELL", "E122", refs_varios[("QUINTON HAZELL", "E122")])
    primera = g.grupo("B305", ["SALERI"], "saleri")[0]
    barra("SALERI", "B305", primera)

    # GRAF and METELLI sell the same pumps under the same references.
    for codigo in ("E104", "E117", "E152", "E131", "E140", "EA201", "E170", "E122", "B340",
                   "GS530", "D415", "E131-1", "H601", "B305", "B312"):
        g.grupo(codigo, ["GRAF", "METELLI"], "graf")
    for codigo in ("E117", "E152", "D415", "B340"):
        g.grupo(codigo, ["METELLI"], "metelli_h")

    # References that a second, smaller brand sells under the same number.
    for codigo, marcas, estilo in (
            ("E104", ["SALERI", "Saleri SIL"], "saleri"), ("E117", ["RUVILLE", "MEYLE"], "ruville"),
            ("E152", ["SASIC", "OPTIMAL"], "sasic"), ("E131", ["HEPU", "PEX"], "hepu"),
            ("E140", ["FIRST LINE", "GK"], "firstline"), ("EA201", ["GGT", "GERI"], "ggt"),
            ("B340", ["KWP", "CIFAM"], "kwp"), ("E170", ["AUTEX", "GP"], "autex"),
            ("E122", ["HUTCHINSON", "HK"], "hutchinson")):
        g.grupo(codigo, marcas, estilo)

    # Every other pump-maker row is a reference of its own; spread them over the runs by size.
    estilo_de = {
        "QUINTON HAZELL": "qh", "SALERI": "saleri", "SKF": "skf", "VALEO": "valeo",
        "METELLI": "metelli", "GRAF": "graf", "BUGATTI": "bugatti", "RUVILLE": "ruville",
        "DELPHI": "delphi", "SASIC": "sasic", "HEPU": "hepu", "FIRST LINE": "firstline",
        "GGT": "ggt", "KWP": "kwp", "TEMOT": "temot_h", "AUTEX": "autex",
        "CONTITECH": "contitech", "GATES": "gates", "HUTCHINSON": "hutchinson",
        "IDROMEC": "idromec", "MEYLE": "meyle", "SACHS": "sachs", "AISIN": "aisin",
        "AQUAPLUS": "aquaplus", "BOSCH": "bosch", "HERTH": "herth", "SWAG": "swag",
        "TRISCAN": "triscan", "VEMO": "vemo",
    }
    puestas = collections.Counter(m for filas in g.filas.values() for m, _ in filas)
    libres = {c: TAMANOS[c] - 1 - len(g.filas[c]) for c in g.codigos}
    assert all(v >= 0 for v in libres.values()), libres
    pendientes = {m: FILAS_POR_MARCA[m] - puestas[m] for m in estilo_de}
    faltan = {m: FILAS_POR_MARCA[m] - puestas[m] for m in FILAS_POR_MARCA
              if m not in estilo_de and m != "KVR" and FILAS_POR_MARCA[m] != puestas[m]}
    assert not faltan, f"car-make rows placed by hand do not add up: {faltan}"
    assert sum(pendientes.values()) == sum(libres.values()), (pendientes, libres)
    posicion = {c: i for i, c in enumerate(ORDEN_TRAMOS)}
    for marca in sorted(pendientes, key=lambda m: (-pendientes[m], m)):
        for _ in range(pendientes[marca]):
            candidatos = [c for c in g.codigos if libres[c] > 0]
            codigo = min(candidatos, key=lambda c: (sum(1 for m, _ in g.filas[c] if m == marca),
                                                    -libres[c], posicion[c]))
            g.grupo(codigo, [marca], estilo_de[marca])
            libres[codigo] -= 1

    # VAG numbers last: enough of them are digits only to meet the digits-only row count.
    solo_digitos = sum(1 for filas in g.filas.values() for _, r in filas
                       if isinstance(r, str) and r.isdigit())
    falta = 287 - solo_digitos
    de_cuatro = [h for h in g.vag if len(h["marcas"]) == 4 and h["admite_digitos"]]
    de_una = [h for h in g.vag if len(h["marcas"]) == 1]
    sueltas = falta % 4 + 8  # single-make numbers settle what four-row ones cannot
    assert 0 <= sueltas <= len(de_una) and 0 <= (falta - sueltas) // 4 <= len(de_cuatro), falta
    for h in rng.sample(de_cuatro, (falta - sueltas) // 4) + rng.sample(de_una, sueltas):
        h["digitos"] = True
    sufijos = ["A", "B", "C", "D", "E", "F", "G", "H", "J", "K", "L", "M", "N", "P", "Q", "R", "S",
               "T", "AX", "BX", "CX", "GX", "LX", "PX", "BA", "BB", "BD", "EX"]
    for h in g.vag:
        while True:
            prefijos = PREFIJOS_VAG[h["codigo"]]
            if h["digitos"]:
                texto = rng.choice([p for p in prefijos if p.isdigit()]) + "121" + "0" + g.d(2)
            else:
                texto = rng.choice(prefijos) + "121" + "0" + g.d(2) + rng.choice(sufijos)
            if g.libre(texto):
                break
        g.tomar(texto)
        h["ref"] = texto

    filas = []
    for codigo in ORDEN_TRAMOS:
        filas.append(("KVR", codigo, codigo))
        resto = [(m, r["ref"] if isinstance(r, dict) else r) for m, r in g.filas[codigo]]
        resto.sort(key=lambda fila: fila[0].upper())
        filas.extend((m, r, codigo) for m, r in resto)

    bombas = []
    precios = generar_precios(rng)
    for (codigo, _, aplicaciones), (coste, pvp, intercambio, internet) in zip(BOMBAS, precios):
        bombas.append((codigo, ref_dolz[codigo], ref_airtex[codigo], codigo, aplicaciones,
                       coste, pvp, intercambio, internet))
    return filas, bombas


# --- Prices, in cents -------------------------------------------------------

def intercambio_de(coste):
    return (coste * 28 + 5) // 10  # x 2.8, to the nearest cent; 28 x cents never ends in 5


def internet_de(intercambio):
    triple = intercambio * 3
    if triple % 2 == 0:
        return triple // 2
    bajo = triple // 2  # half a cent: the even neighbour
    return bajo if bajo % 2 == 0 else bajo + 1


def generar_precios(rng):
    n = len(BOMBAS)
    costes = [None] * n
    indices = list(range(n))
    rng.shuffle(indices)
    costes[indices[0]] = 1129
    costes[indices[1]] = 1571
    # Two more whose x 1.5 ends in half a cent (the lower cent being the even one), the rest even.
    for k, i in enumerate(indices[2:]):
        while True:
            c = rng.randint(1135, 1565)
            p = intercambio_de(c)
            impar_buscado = k < 2
            if c % 100 == 0 or p % 100 == 0 or c in costes:
                continue
            if impar_buscado and p % 4 != 3:
                continue
            if not impar_buscado and p % 2 != 0:
                continue
            if internet_de(p) % 100 == 0:
                continue
            costes[i] = c
            break
    precios = []
    for c in costes:
        p = intercambio_de(c)
        w = internet_de(p)
        while True:
            v = round(w * rng.uniform(1.12, 1.85))
            if 6432 <= v <= 12093 and v > w and v % 100 != 0:
                break
        precios.append([c, v, p, w])
    baratas = [i for i in indices[4:] if precios[i][3] < 6431]
    precios[baratas[0]][1] = 6431
    precios[indices[3]][1] = 12094
    return [tuple(x) for x in precios]


# --- Checks ------------------------------------------------------------------

def comprobar(filas, bombas):
    fallos = []

    def exigir(condicion, texto):
        if not condicion:
            fallos.append(texto)

    marcas = [f[0] for f in filas]
    refs = [f[1] for f in filas]
    codigos_filas = [f[2] for f in filas]
    codigos = [b[0] for b in bombas]
    exigir(len(filas) == 997, f"rows {len(filas)}")
    exigir(collections.Counter(marcas) == collections.Counter(FILAS_POR_MARCA), "rows per brand")
    for m in set(marcas):
        exigir(2 <= len(m) <= 14, f"brand length {m}")
        exigir(m == "Saleri SIL" or all(ch.isupper() or ch == " " for ch in m), f"brand {m}")
    permitidos = set("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-/")
    for m, r, c in filas:
        exigir(set(r) <= permitidos and set(c) <= permitidos, f"characters {r} {c}")
    exigir(set(codigos_filas) == set(codigos) and len(set(codigos)) == 29, "codes")

    # Runs.
    tramos = []
    for i, c in enumerate(codigos_filas):
        if i == 0 or c != codigos_filas[i - 1]:
            tramos.append([c, i, 0])
        tramos[-1][2] += 1
    orden = [t[0] for t in tramos]
    exigir(len(tramos) == 29, "runs not contiguous")
    exigir(orden != sorted(orden) and orden != codigos, "run order")
    tamanos = sorted(t[2] for t in tramos)
    exigir((tamanos[0], tamanos[-1], statistics.median(tamanos)) == (12, 86, 26), f"sizes {tamanos}")
    for c, inicio, _ in tramos:
        exigir(filas[inicio] == ("KVR", c, c), f"KVR row {c}")
    exigir(sum(1 for m, r, c in filas if r in codigos and m != "KVR") == 0, "code as reference")
    exigir(sum(1 for m, r, c in filas if r in codigos) == 29, "KVR rows")
    bomba = {b[0]: b for b in bombas}
    for c, inicio, n in tramos:
        tramo = filas[inicio:inicio + n]
        dolz = [r for m, r, _ in tramo if m == "DOLZ"]
        exigir(dolz == [bomba[c][1]], f"DOLZ {c}")
        exigir(bomba[c][2] in [r for m, r, _ in tramo if m == "AIRTEX"], f"AIRTEX {c}")
    exigir(all(len(r) == 4 and r.isdigit() for m, r, _ in filas if m == "AIRTEX"), "AIRTEX form")

    # Code forms.
    formas = collections.Counter()
    for c in codigos:
        if len(c) == 4 and c[0].isalpha() and c[1:].isdigit():
            formas["A999"] += 1
        elif len(c) == 5 and c[:2].isalpha() and c[2:].isdigit():
            formas["AA999"] += 1
        elif len(c) == 6 and c[0].isalpha() and c[1:4].isdigit() and c[4] == "-" and c[5].isdigit():
            formas["A999-9"] += 1
    exigir(formas == {"A999": 21, "AA999": 6, "A999-9": 2}, f"code forms {formas}")

    # References.
    largos = [len(r) for r in refs]
    exigir(min(largos) == 4 and max(largos) == 13, "reference lengths")
    exigir(collections.Counter(m for m, r, _ in filas if len(r) == 13) == {"FORD": 1, "SUZUKI": 2},
           "length 13")
    exigir(sum(1 for r in refs if r.isdigit()) == 287, f"digits only {sum(1 for r in refs if r.isdigit())}")
    guiones = collections.Counter(m for m, r, _ in filas if "-" in r)
    exigir(guiones == {"SUZUKI": 8, "NISSAN": 5, "METELLI": 4, "VOLVO": 4, "TEMOT": 3, "MAZDA": 3,
                       "TOYOTA": 2, "NISSAN VAN": 2, "KVR": 2}, f"hyphens {guiones}")
    barras = [i for i, r in enumerate(refs) if "/" in r]
    exigir(collections.Counter(marcas[i] for i in barras) == {"SALERI": 2, "QUINTON HAZELL": 1},
           "slash brands")
    recurrentes = 0
    for i in barras:
        antes, despues = refs[i].split("/")
        exigir(len(despues) == 4 and refs[i - 1] == antes and codigos_filas[i - 1] == codigos_filas[i],
               f"slash row {refs[i]}")
        exigir(despues not in refs, f"slash tail is a reference {refs[i]}")
        if any(refs[j] == antes and codigos_filas[j] != codigos_filas[i] for j in range(i + 1, 997)):
            recurrentes += 1
    exigir(recurrentes == 2, "slash prefixes that recur")
    sin_guion = {r for r in refs if "-" not in r}
    dobles = [r for r in set(refs) if "-" in r and r.replace("-", "") in sin_guion]
    exigir(len(dobles) == 2 and all(r.startswith("17400-") for r in dobles), f"hyphen pairs {dobles}")
    for r in dobles:
        exigir({c for m, x, c in filas if x == r}.isdisjoint(
            {c for m, x, c in filas if x == r.replace("-", "")}), "hyphen pair codes")

    # Shared references.
    por_ref = collections.defaultdict(list)
    for m, r, c in filas:
        por_ref[r].append((m, c))
    exigir(len(por_ref) == 606, f"distinct {len(por_ref)}")
    compartidas = {r: v for r, v in por_ref.items() if len(v) > 1}
    exigir(len(compartidas) == 173, f"shared {len(compartidas)}")
    exigir(sum(len(v) for v in compartidas.values()) == 564,
           f"shared rows {sum(len(v) for v in compartidas.values())}")
    un_codigo = {r: v for r, v in compartidas.items() if len({c for _, c in v}) == 1}
    varios = {r: v for r, v in compartidas.items() if len({c for _, c in v}) > 1}
    exigir(len(un_codigo) == 158, f"one code {len(un_codigo)}")
    grupos = collections.Counter()
    for r, v in un_codigo.items():
        m = {x for x, _ in v}
        if m <= set(VAG):
            grupos["VAG"] += 1
        elif m == {"CITROEN", "PEUGEOT"}:
            grupos["CP"] += 1
        elif m == {"GRAF", "METELLI"}:
            grupos["GM"] += 1
    exigir((grupos["VAG"], grupos["CP"], grupos["GM"]) == (83, 12, 15), f"groups {grupos}")
    exigir(len(varios) == 15 and all(2 <= len({c for _, c in v}) <= 3 for v in varios.values()),
           "several codes")
    de_bomba = [r for r, v in varios.items() if {m for m, _ in v} <= set(MARCAS_BOMBA_VARIOS_CODIGOS)]
    renault = [r for r, v in varios.items() if {m for m, _ in v} == {"RENAULT", "DACIA"}
               and len({c for _, c in v}) == 2]
    exigir(len(de_bomba) == 13 and len(renault) == 2, "several codes by brand")
    exigir({m for r in de_bomba for m, _ in por_ref[r]} == set(MARCAS_BOMBA_VARIOS_CODIGOS),
           "several-code pump brands")
    enteras = collections.Counter(filas)
    exigir(sorted(f[0] for f, n in enteras.items() if n > 1 for _ in range(n - 1)) == ["SEAT", "SKODA"],
           "whole-row duplicates")

    # Catalogue.
    exigir(len(bombas) == 29 and len(set(codigos)) == 29, "records")
    for b in bombas:
        codigo, dolz, airtex, kvr, apl, coste, pvp, intercambio, internet = b
        exigir(kvr == codigo, "RefKVR")
        exigir(len(dolz) == 4 and dolz[0].isupper() and dolz[1:].isdigit(), "RefDolz form")
        exigir(len(airtex) == 4 and airtex.isdigit(), "RefAirtex form")
        nombres = apl.split(", ")
        exigir(1 <= len(nombres) <= 7 and apl == apl.strip(), f"applications {apl}")
        exigir(set(nombres) <= set(NOMBRES_APLICACIONES), f"names {apl}")
        exigir(set(nombres) & set(MARCAS_CAJA), f"no box make {apl}")
        exigir(intercambio == intercambio_de(coste) and internet == internet_de(intercambio), "ratios")
        exigir(coste < intercambio < internet < pvp, "order")
        exigir(all(x % 100 != 0 for x in (coste, pvp, intercambio, internet)), "whole euro")
    exigir(len({b[1] for b in bombas}) == 29 and len({b[2] for b in bombas}) == 29, "distinct refs")
    aplicaciones = [b[4] for b in bombas]
    exigir(len(set(aplicaciones)) == 21, "distinct applications")
    usados = {n for a in aplicaciones for n in a.split(", ")}
    exigir(usados == set(NOMBRES_APLICACIONES), "names used")
    exigir(any("Ford, Mazda" in a for a in aplicaciones), "Ford, Mazda")
    exigir(sum(1 for m in MARCAS_CAJA if m not in usados) == 21, "box makes unused")
    for caja in MARCAS_CAJA:
        for n in NOMBRES_APLICACIONES:
            exigir(caja.upper() == n.upper() or caja.upper() not in n.upper(), f"{caja} inside {n}")
    columnas = list(zip(*[b[5:] for b in bombas]))
    exigir((min(columnas[0]), max(columnas[0])) == (1129, 1571), "Coste range")
    exigir((min(columnas[1]), max(columnas[1])) == (6431, 12094), "PVPDolz range")
    exigir((min(columnas[2]), max(columnas[2])) == (3161, 4399), "PrecioIntercambio range")
    exigir((min(columnas[3]), max(columnas[3])) == (4742, 6598), "PrecioInternet range")
    exigir(sum(1 for x in columnas[2] if x % 2) == 4, "half-cent records")
    return fallos


def euros(centimos):
    return f"{centimos // 100}.{centimos % 100:02d}"


def main():
    destino = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
    filas, bombas = generar()
    fallos = comprobar(filas, bombas)
    if fallos:
        sys.exit("content does not meet its figures:\n  " + "\n  ".join(fallos))
    with open(destino / "equivalencias.csv", "w", encoding="utf-8", newline="\n") as f:
        f.write("EqMarca;EqReferencia;EqCodigo\n")
        for fila in filas:
            f.write(";".join(fila) + "\n")
    with open(destino / "bombas.csv", "w", encoding="utf-8", newline="\n") as f:
        f.write("Codigo;RefDolz;RefAirtex;RefKVR;Aplicaciones;Coste;PVPDolz;PrecioIntercambio;PrecioInternet\n")
        for b in bombas:
            f.write(";".join(list(b[:5]) + [euros(x) for x in b[5:]]) + "\n")


if __name__ == "__main__":
    main()
