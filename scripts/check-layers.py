#!/usr/bin/env python3
"""Checks the program's layers (see docs/ARCHITECTURE.md and cmake/CavoroArea.cmake).

Layers, lowest first: common (data layer, value types), common/ui (shared UI pieces), each area's
data-file declarations (src/<area>/arquivos.*), the areas, the shell, the program (src/main.cpp).
A file may include headers of its own unit and of the layers below it; an area may include
another area's headers only when its cavoro_area() declaration names it under AREAS (and another
area's file declarations when it names the area under AREAS or ARQUIVOS). The declared areas
must not form a cycle. Exits 1 and lists every fault.
"""
import pathlib
import re
import sys

top = pathlib.Path(__file__).resolve().parent.parent
src = top / "src"

NIVEL = {"common": 0, "ui": 1, "arquivos": 2, "area": 3, "shell": 4, "program": 5}


def declaracoes():
    """area -> (AREAS, ARQUIVOS), read from each src/<area>/CMakeLists.txt."""
    decl = {}
    for cm in sorted(src.glob("*/CMakeLists.txt")):
        texto = re.sub(r"#.*", "", cm.read_text())
        for m in re.finditer(r"cavoro_area\(([^)]*)\)", texto):
            palavras = m.group(1).split()
            nome, secoes, atual = palavras[0], {"AREAS": [], "ARQUIVOS": [], "LIBS": []}, None
            for p in palavras[1:]:
                if p in secoes:
                    atual = p
                elif atual:
                    secoes[atual].append(p)
            decl[nome] = (set(secoes["AREAS"]), set(secoes["ARQUIVOS"]))
    return decl


def unidade(caminho):
    """(layer, area) of a file under src/."""
    rel = caminho.relative_to(src).parts
    if rel == ("main.cpp",):
        return "program", None
    if rel[0] == "common":
        return ("ui", None) if len(rel) > 2 and rel[1] == "ui" else ("common", None)
    if rel[0] == "shell":
        return "shell", "shell"
    if len(rel) == 2 and rel[1] in ("arquivos.h", "arquivos.cpp"):
        return "arquivos", rel[0]
    return "area", rel[0]


def main():
    decl = declaracoes()
    faltas = []

    for a, (areas, arqs) in decl.items():
        for b in areas | arqs:
            if b not in decl:
                faltas.append(f"src/{a}/CMakeLists.txt: names area '{b}', which has no cavoro_area()")

    for arq in sorted(src.rglob("*")):
        if arq.suffix not in (".h", ".cpp") or not arq.is_file():
            continue
        camada, area = unidade(arq)
        for n, linha in enumerate(arq.read_text(errors="replace").splitlines(), 1):
            m = re.match(r'\s*#\s*include\s+"([^"]+)"', linha)
            if not m or not (src / m.group(1)).is_file():
                continue
            alvo, alvo_area = unidade(src / m.group(1))
            onde = f"{arq.relative_to(top)}:{n}: includes {m.group(1)}"
            if NIVEL[alvo] > NIVEL[camada] and not (camada == "area" and alvo == "area"):
                faltas.append(f"{onde}, a layer above its own ({alvo} over {camada})")
                continue
            if camada == "arquivos" and alvo != "common" and (alvo, alvo_area) != ("arquivos", area):
                faltas.append(f"{onde}: a file declaration depends on the data layer only")
            elif camada in ("area", "shell") and alvo_area and alvo_area != area:
                areas, arqs = decl.get(area, (set(), set()))
                if alvo in ("area", "shell") and alvo_area not in areas:
                    faltas.append(f"{onde}: '{alvo_area}' is not among the AREAS of src/{area}/CMakeLists.txt")
                elif alvo == "arquivos" and alvo_area not in areas | arqs:
                    faltas.append(f"{onde}: '{alvo_area}' is not among the AREAS or ARQUIVOS of src/{area}/CMakeLists.txt")

    # The declared areas form no cycle.
    estado = {}

    def visita(a, pilha):
        estado[a] = 1
        for b in sorted(decl.get(a, (set(), set()))[0]):
            if estado.get(b) == 1:
                ciclo = pilha[pilha.index(b):] + [b]
                faltas.append("areas in a cycle: " + " -> ".join(ciclo))
            elif b not in estado:
                visita(b, pilha + [b])
        estado[a] = 2

    for a in sorted(decl):
        if a not in estado:
            visita(a, [a])

    for f in faltas:
        print(f, file=sys.stderr)
    if faltas:
        print(f"check-layers: {len(faltas)} fault(s)", file=sys.stderr)
        return 1
    print(f"check-layers: {len(decl)} areas, layers and declarations hold")
    return 0


if __name__ == "__main__":
    sys.exit(main())
