#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every text a user can read in the GUI goes through tr() (or
QCoreApplication::translate, QT_TR_NOOP, QT_TRANSLATE_NOOP), so that the
English catalogue can translate it.

Prints each string literal of src/gui and app/ that looks like words (a
lowercase run of two letters, or an accented letter) and stands outside
those calls, and fails if there is one. What is not shown to a user is
passed over: literals handed to the calls in NO_VISIBLES (object names,
style sheets, fonts, settings, the action log's names, which are data) and
the exact literals in textos_gui_permitidos.txt (one per line, # comments).

usage: textos_gui.py ROOT"""
import os
import re
import sys

TRADUCEN = {"tr", "translate", "QT_TR_NOOP", "QT_TRANSLATE_NOOP", "QT_TR_N_NOOP", "QT_TRANSLATE_N_NOOP"}
NO_VISIBLES = {
    "setObjectName", "setStyleSheet", "QFont", "qgetenv", "getenv", "setProperty", "property", "findChild",
    "findChildren", "Observa", "Boton", "Instructor", "Evento_Instructor", "Restaurada", "logic_error",
    "runtime_error", "invalid_argument", "Q_ASSERT", "qWarning", "qDebug", "save", "load", "setOrganizationName",
    "setApplicationName", "setDisplayFormat", "Busca", "ends_with", "starts_with", "endsWith", "startsWith",
}
# What only turns a literal into a string: the call around it decides.
ENVOLTORIOS = {"QStringLiteral", "QString", "fromUtf8", "fromLatin1", "QLatin1String", "QLatin1StringView", "string"}
PALABRA = re.compile(r"[a-záéíóúñü]{2}|[ÁÉÍÓÚÑáéíóúñ¿¡]")
# Never words: style sheets, colours, fonts, file names and patterns, resource
# paths.
NO_PALABRAS = re.compile(
    r"[{}]|^(\s*[-\w]+\s*:[^;:]*;)+\s*$|^#[0-9a-fA-F]{6}$|^(white|black)$|^DejaVu |^Sans$"
    r"|^[\w.*%-]*\.(png|csv|pdf|json|txt|css|html|svg|mdb)$|^(\.\./|:/|qrc:|mailto:)|^\.\w+$")


def Literales(texto):
    """(line, literal, enclosing call names) for each string literal outside comments."""
    i, n, linea = 0, len(texto), 1
    pila = []  # the name before each open parenthesis
    ultimo = ""  # the last identifier read
    while i < n:
        c = texto[i]
        if c == "\n":
            linea += 1
            i += 1
            j = texto.find("\n", i)
            # preprocessor lines (#include, #define ...) hold no texts
            if texto[i:j if j >= 0 else n].lstrip().startswith("#"):
                i = j if j >= 0 else n
            continue
        if texto.startswith("//", i):
            j = texto.find("\n", i)
            i = j if j >= 0 else n
            continue
        if texto.startswith("/*", i):
            j = texto.find("*/", i + 2)
            j = j + 2 if j >= 0 else n
            linea += texto.count("\n", i, j)
            i = j
            continue
        if c == "'":
            j = i + 1
            while j < n and texto[j] != "'":
                j += 2 if texto[j] == "\\" else 1
            i = j + 1
            continue
        if c == '"':
            j = i + 1
            while j < n and texto[j] != '"':
                j += 2 if texto[j] == "\\" else 1
            yield linea, texto[i + 1 : j], list(pila)
            i = j + 1
            ultimo = ""
            continue
        if c.isalpha() or c == "_":
            j = i
            while j < n and (texto[j].isalnum() or texto[j] == "_"):
                j += 1
            ultimo = texto[i:j]
            i = j
            continue
        if c == "(" or c == "{" or c == "[":
            pila.append(ultimo if c == "(" else "")
        elif c in ")}]" and pila:
            pila.pop()
        if not c.isspace():
            ultimo = ""
        i += 1


def main():
    raiz = sys.argv[1] if len(sys.argv) > 1 else "."
    permitidos = set()
    lista = os.path.join(os.path.dirname(os.path.abspath(__file__)), "textos_gui_permitidos.txt")
    with open(lista, encoding="utf-8") as f:
        for l in f:
            l = l.rstrip("\n")
            if l and not l.startswith("#"):
                permitidos.add(l)
    malos = 0
    for carpeta in ("src/gui", "app"):
        for base, _, archivos in sorted(os.walk(os.path.join(raiz, carpeta))):
            for a in sorted(archivos):
                if not a.endswith((".cpp", ".h")):
                    continue
                ruta = os.path.join(base, a)
                with open(ruta, encoding="utf-8") as f:
                    texto = f.read()
                for linea, lit, pila in Literales(texto):
                    if not PALABRA.search(lit) or NO_PALABRAS.search(lit) or lit in permitidos:
                        continue
                    llamadas = [p for p in pila if p not in ENVOLTORIOS]
                    if any(p in TRADUCEN for p in pila) or (llamadas and llamadas[-1] in NO_VISIBLES):
                        continue
                    print(f"{os.path.relpath(ruta, raiz)}:{linea}: \"{lit}\" is not inside tr()")
                    malos += 1
    if malos:
        print(f"{malos} text(s) a user can read are outside the translation catalogue")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
