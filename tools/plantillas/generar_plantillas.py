#!/usr/bin/env python3
"""Writes the first draft of the page templates (data/plantillas/*.xml) from the form's
catalogue: one labelled box per field, a table per grid, the sections in the order the
form shows them. The templates are then kept by hand; run this only to start again.

    tools/plantillas/generar_plantillas.py <source folder>
"""
import html
import os
import sys

RAIZ = sys.argv[1] if len(sys.argv) > 1 else os.getcwd()
SALIDA = os.path.join(RAIZ, "data", "plantillas")

# A white picture the final print replaces with the barcode (a draft keeps it).
BLANCO = open(os.path.join(os.path.dirname(__file__), "blanco.jpg.b64")).read().strip()


def leer_catalogo(ruta):
    texto = open(ruta, encoding="utf-8").read()
    texto = texto[texto.index('R"CAT(') + 6:texto.rindex(')CAT"')]
    cajas = {}
    actual = None
    for linea in texto.splitlines():
        if not linea or linea.startswith("//"):
            continue
        c = linea.split("|")
        if c[0] == "B":
            actual = c[1]
            cajas.setdefault(actual, [])
        elif actual is not None and c[0] in ("E", "M", "C", "K", "R", "T", "X", "XR"):
            cajas[actual].append(c)
    return cajas


FORM = leer_catalogo(os.path.join(RAIZ, "form", "UCatalogoZEKDatos.inc"))
MARCO = leer_catalogo(os.path.join(RAIZ, "form", "UCatalogoMarcoDatos.inc"))

CABECERAS = {
    "per": ["Nom", "Càrrec", "Nova contractació", "Hores anuals totals", "Breu curriculum vitae"],
    "maa": ["Nom empresa/entitat", "Regió o país", "NIF"],
    "ppp": ["Nom del prototip o planta pilot", "Data prevista comercialització",
            "Cost total prototip o planta pilot", "Previsió preu de venda"],
    "lliu": ["Nom lliurable", "Data finalització"],
    "aep": ["Nom de l'entitat", "Localitat", "Tipus entitat", "Universitat"],
    "act": ["Núm", "Nom", "Data inici", "Data fi", "Durada", "Descripció", "Resultat / Lliurables"],
    "dpc": ["Nom de la persona", "Càrrec que ocupa a l'empresa", "Recerca o desenv.", "Activitat",
            "Hores dedicades", "Cost / hora (€)", "Import (€)"],
    "dcd2": ["Nom de l'entitat", "Descripció despesa", "Recerca o desenv.", "Activitat",
             "Hores dedicades", "Import (€)"],
    "dmi": ["Descripció despesa", "Proveïdor", "Recerca o desenv.", "Activitat", "Quantitat",
            "Import(€)"],
    "dad": ["Descripció despesa", "Recerca o desenv.", "Activitat", "Import (€)"],
    "ddv1": ["Descripció despesa", "Activitat", "Import (€)"],
    "dsp": ["Nom de l'empresa", "Personal propi i contractat (€)", "Col·laboracions externes (€)",
            "Adquisició equipaments (€)", "Altres despeses (€)", "Despeses de gestió (€)",
            "Despeses de gestió personal(€)", "Costos indirectes (€)", "Despeses d'auditoria (€)",
            "Total despesa (€)"],
    "gridResumActivitats": ["Act.", "Personal propi i contractat (€)",
                            "Col·laboracions externes (€)", "Adquisició equipaments (€)",
                            "Altres despeses (€)", "Despeses de gestió (€)",
                            "Despeses de gestió personal (€)", "Costos indirectes (€)",
                            "Despeses d'auditoria (€)", "Total (€)"],
    "gridResActSol": ["Act.", "Personal propi i contractat (€)", "Col·laboracions externes (€)",
                      "Adquisició d'equipaments (€)", "Altres despeses (€)",
                      "Despeses de gestió (€)", "Despeses de gestió personal(€)",
                      "Costos indirectes (€)", "Despeses d'auditoria (€)", "Total"],
    "gridResActPar": ["Act.", "Personal propi i contractat (€)", "Col·laboracions externes (€)",
                      "Adquisició d'equipaments (€)", "Altres despeses (€)", "Costos indirectes (€)",
                      "Despeses d'auditoria (€)", "Total"],
}
for a, b in (("perp", "per"), ("dpc2", "dpc"), ("dpcp", "dpc"), ("dcd3", "dcd2"), ("dmi2", "dmi"),
             ("dad2", "dad"), ("dad3", "dad"), ("ddg", "dad"), ("ddv", "ddv1"), ("daud", "ddv1"),
             ("daud2", "ddv1")):
    CABECERAS[a] = CABECERAS[b]

# Cells the print may grey: each has a class of its own.
GRISES = {"dadesnatu", "dadesempresa", "projsubsector", "fitxempporccapital"} | {
    f"{m}{i}" for m in ("nomproto", "dataproto", "costproto", "previproto") for i in range(1, 6)}

ESTILO = """.texto0{white-space:pre;}
.buttonimprimir{color:#7A0000;font-size:8pt;}
body{font-family:Arial;font-size:9pt;}
.titulo{font-size:15pt;font-weight:bold;color:#1F3A5F;}
.subtitulo{font-size:10pt;color:#1F3A5F;}
.seccion{font-size:11pt;font-weight:bold;color:#FFFFFF;background-color:#1F3A5F;}
.etiq{font-size:8pt;color:#333333;background-color:#E4EAF2;}
.valor{font-size:9pt;background-color:#FFFFFF;}
.cab{font-size:7pt;font-weight:bold;background-color:#E4EAF2;}
.celda{font-size:8pt;background-color:#FFFFFF;}
.memo{font-size:9pt;margin-top:0px;margin-bottom:0px;}
.xmlexp{font-size:5pt;font-family:Courier New;}
"""


def e(t):
    return html.escape(t, quote=True)


def seccion(titulo):
    return (f'<table width="100%" cellspacing="0" cellpadding="3"><tr><td class="seccion">'
            f'{e(titulo)}</td></tr></table>\n')


def caja(nombre, etiqueta):
    clase = f"g_{nombre}" if nombre in GRISES else "valor"
    return (f'<tr><td class="etiq" width="38%">{e(etiqueta)}</td>'
            f'<td class="{clase}" width="62%">#{nombre}#</td></tr>\n')


def rejilla(nombre, columnas, cabeceras, titulo, marca=None):
    cab = cabeceras or CABECERAS.get(nombre) or [f"Columna {i + 1}" for i in range(columnas)]
    cab = (cab + [""] * columnas)[:columnas]
    marca = marca or nombre
    out = [f'<p class="subtitulo"><b>{e(titulo)}</b></p>\n',
           '<table width="100%" border="1" cellspacing="0" cellpadding="2">\n<tr>']
    out += [f'<td class="cab">{e(c)}</td>' for c in cab]
    out.append('</tr>\n<tr>')
    out += [f'<td class="celda">#{marca}_{i + 1}#</td>' for i in range(columnas)]
    out.append('</tr>\n</table>\n')
    return "".join(out)


def cuerpo(items, excluir=(), bloques=()):
    """The print of a scroll box's items: boxes between headings, tables for grids."""
    out, filas = [], []

    def cerrar():
        if filas:
            out.append('<table width="100%" border="1" cellspacing="0" cellpadding="3">\n')
            out.extend(filas)
            out.append('</table>\n')
            filas.clear()

    matriz = None
    for c in items:
        tipo = c[0]
        if tipo == "T":
            cerrar()
            out.append(seccion(c[1]))
            continue
        nombre = c[1]
        # The form repeats the code on each of its pages; the print shows it in the header.
        if nombre in excluir or nombre.startswith("codKESTA_S_"):
            continue
        flags = c[2] if len(c) > 2 else ""
        if tipo in ("E", "C", "K"):
            if "H" in flags and nombre not in GRISES:
                continue
            etiqueta = (c[6] if tipo == "E" else c[4] if tipo == "K" else c[6]) if len(c) > 4 else nombre
            if tipo == "C":
                etiqueta = c[6] if len(c) > 6 else nombre
            filas.append(caja(nombre, etiqueta or nombre))
        elif tipo == "M":
            cerrar()
            etiqueta = c[6] if len(c) > 6 else nombre
            out.append(f'<p class="subtitulo"><b>{e(etiqueta)}</b></p>\n'
                       f'<p class="memo"><span class="texto0">#{nombre}#</span></p>\n')
        elif tipo == "R":
            cerrar()
            if "H" in flags:
                continue
            if nombre in bloques:
                out.append(bloques[nombre])
                continue
            cab = [x for x in c[5].split(";")] if len(c) > 5 and c[5] else None
            out.append(rejilla(nombre, int(c[2]), cab, c[6] if len(c) > 6 else nombre))
        elif tipo == "X":
            cerrar()
            matriz = ['<table width="100%" border="1" cellspacing="0" cellpadding="2">\n<tr>',
                      f'<td class="cab">{e(c[1])}</td>']
            matriz += [f'<td class="cab">{e(x)}</td>' for x in c[2].split(";")]
            matriz.append('</tr>\n')
            out.append(None)  # the matrix goes here once its rows are known
            out[-1] = matriz
        elif tipo == "XR":
            if "H" in flags or matriz is None:
                continue
            matriz.append(f'<tr><td class="etiq">{e(c[1])}</td>')
            matriz += [f'<td class="celda">#{x}#</td>' for x in c[3].split(",")]
            matriz.append('</tr>\n')
    cerrar()
    texto = []
    for o in out:
        texto.append("".join(o) + "</table>\n" if isinstance(o, list) else o)
    return "".join(texto)


def bloque_act():
    return """<p class="subtitulo"><b>Activitats del projecte</b></p>
<p class="marca">#inicio_act#</p>
<table width="100%" border="1" cellspacing="0" cellpadding="3">
<tr><td class="cab" width="12%">Activitat</td><td class="valor" width="10%">#act_1#</td><td class="cab" width="10%">Nom</td><td class="valor" width="68%">#act_2#</td></tr>
<tr><td class="cab">Data inici</td><td class="valor">#act_3#</td><td class="cab">Data fi</td><td class="valor">#act_4# (durada: #act_5#)</td></tr>
</table>
<p class="memo"><b>Descripció:</b></p>
<p class="memo"><span class="texto0">#act_6#</span></p>
<p class="memo"><b>Resultat / Lliurables:</b></p>
<p class="memo"><span class="texto0">#act_7#</span></p>
<p class="memo">&#160;</p>
<p class="marca">#fin_act#</p>
"""


def bloque_aep():
    return """<p class="subtitulo"><b>Entitats externes</b></p>
<p class="marca">#inicio_aep#</p>
<table width="100%" border="1" cellspacing="0" cellpadding="3">
<tr><td class="cab" width="22%">Nom de l'entitat</td><td class="valor" width="78%">#aep_1#</td></tr>
<tr><td class="cab">Localitat / Tipus / Universitat</td><td class="valor">#aep_2# · #aep_3# · #aep_4#</td></tr>
</table>
<p class="marca">#fin_aep#</p>
"""


def estilo_con(extra=()):
    reglas = ESTILO + "".join(f".g_{n}{{font-size:9pt;background-color:#FFFFFF;}}\n" for n in sorted(extra))
    return reglas


def documento(nombre, etiqueta, titulo, subtitulo, html_cuerpo, grises=(), recursos="",
              cabecera_extra="", orientacion="portrait"):
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<gelto>
<name>{nombre}</name>
<label>{e(etiqueta)}</label>
<page size="A4" orientation="{orientacion}" margins="22 16 20 16"/>
<html>
<head><style>
{estilo_con(grises)}</style></head>
<body>
<table width="100%" cellspacing="0" cellpadding="2"><tr>
<td width="70%"><p class="titulo">{e(titulo)}</p><p class="subtitulo">{e(subtitulo)}</p></td>
<td width="30%" align="right">{cabecera_extra}</td></tr></table>
{html_cuerpo}
</body>
</html>
{recursos}</gelto>
"""


CONV = "Convocatòria VORDA 2018 d'ajuts a projectes de recerca i desenvolupament"


def cajas_de(cat, nombres, **kw):
    return "".join(cuerpo(cat[n], **kw) for n in nombres)


def escribir(nombre, texto):
    with open(os.path.join(SALIDA, f"{nombre}.xml"), "w", encoding="utf-8", newline="\n") as f:
        f.write(texto)


def main():
    os.makedirs(SALIDA, exist_ok=True)
    grises_form = {g for g in GRISES if g != "fitxempporccapital"}
    # Page 1: the applicant, the code label and barcode, the exchange data.
    pag1 = cuerpo(FORM["sc1"])
    pag1 += ('<p class="buttonimprimir">Document per imprimir, signar i presentar amb el codi de '
             'registre.</p>\n')
    pag1 += ('<p style="page-break-before:always" class="subtitulo"><b>Dades d\'intercanvi</b></p>\n'
             '<p class="xmlexp"><span class="textomio1">#xmlexp#</span></p>\n')
    codigo = ('<p class="subtitulo"><b>#codKESTA_S_1#</b></p>'
              '<img src="codigobarras.jpg" width="300" height="37"/>')
    recursos = (f"<resources><resource><name>codigobarras.jpg</name>\n<content>{BLANCO}</content>"
                "</resource></resources>\n")
    escribir("formulari_pag1", documento("formulari_pag1", "Sol·licitud", "Sol·licitud d'ajut",
                                         CONV, pag1, recursos=recursos, cabecera_extra=codigo))
    # Pages 2-4: the company and the project.
    pag24 = cajas_de(FORM, ["sc2", "ScrollBox8", "ScrollBox3", "sc3", "ScrollBox4", "ScrollBox10", "sc8"],
                     bloques={"act": bloque_act(), "aep": bloque_aep()})
    escribir("formulari_pag2-4", documento("formulari_pag2-4", "Empresa i projecte",
                                           "Empresa sol·licitant i projecte", CONV, pag24, grises_form))
    escribir("formulari_pag6", documento("formulari_pag6", "Pressupost del projecte",
                                         "Pressupost subvencionable del projecte", CONV,
                                         cuerpo(FORM["ScrollBox5"]), orientacion="landscape"))
    escribir("formulari_pag61", documento("formulari_pag61", "Finançament", "Finançament dels participants",
                                          CONV, cuerpo(FORM["ScrollBox1"]), orientacion="landscape"))
    pag7_items = [c for c in FORM["ScrollBox2"] if not (c[0] == "R" and c[1] == "dpc")]
    escribir("formulari_pag7", documento("formulari_pag7", "Pressupost del sol·licitant",
                                         "Pressupost del sol·licitant", CONV, cuerpo(pag7_items), orientacion="landscape"))
    pag8 = rejilla("dpc", 7, None, "Personal propi i contractat")
    pag8 += cajas_de(FORM, ["sc9", "ScrollBox6", "ScrollBox9", "ScrollBox7"])
    escribir("formulari_pag8", documento("formulari_pag8", "Desglossaments", "Desglossaments del pressupost",
                                         CONV, '<p class="subtitulo">Codi: #codKESTA_S_1#</p>\n' + pag8))
    personal = """<p class="marca">#inicio_personal#</p>
""" + rejilla("gridImp", 4, ["Nom", "Càrrec", "Nova contractació", "Hores anuals totals"], "Persona") + """<p class="subtitulo"><b>Breu curriculum vitae</b></p>
<p class="memo"><span class="texto0">#curriculum#</span></p>
""" + rejilla("gridImp2", 4, ["Activitat", "Rol", "Hores", "Dedicació (%)"],
              "Hores de personal propi per activitat") + """<table width="100%" border="1" cellspacing="0" cellpadding="2"><tr><td class="etiq" width="50%">Total hores</td><td class="valor">#tot1#</td><td class="etiq">Total dedicació (%)</td><td class="valor">#tot2#</td></tr></table>
""" + rejilla("gridImp3", 4, ["Activitat", "Rol", "Hores", "Dedicació (%)"],
              "Hores de personal de gestió per activitat") + """<table width="100%" border="1" cellspacing="0" cellpadding="2"><tr><td class="etiq" width="50%">Total hores</td><td class="valor">#tot3#</td><td class="etiq">Total dedicació (%)</td><td class="valor">#tot4#</td></tr></table>
<p class="memo">&#160;</p>
<p class="marca">#fin_personal#</p>
"""
    escribir("personal", documento("personal", "Personal intern", "Personal intern", CONV, personal))
    escribir("formularimateixes_pag9-15", documento(
        "formularimateixes_pag9-15", "Declaració d'altres ajuts",
        "Declaració d'ajuts per a les mateixes despeses", CONV,
        cuerpo(FORM["sc7"]), orientacion="landscape"))
    escribir("formulariminimis_pag3", documento(
        "formulariminimis_pag3", "Ajuts de minimis", "Declaració d'ajuts de minimis", CONV,
        cuerpo(FORM["sc6"]), orientacion="landscape"))
    escribir("formulariplantillasuperior_pag10", documento(
        "formulariplantillasuperior_pag10", "Assetjament sexual",
        "Declaració sobre l'assetjament sexual", CONV, cajas_de(FORM, ["ScrollBox11", "sc6c"])))
    escribir("formulariplantillasuperior_pag15", documento(
        "formulariplantillasuperior_pag15", "Assetjament sexual (participant)",
        "Declaració sobre l'assetjament sexual de l'empresa participant", CONV,
        '<p class="subtitulo">#fitxempnom# (#fitxemnif#)</p>\n' + cajas_de(MARCO, ["ScrollBox3", "sc6b"])))
    empresa = cajas_de(MARCO, ["sc4", "ScrollBox10", "sc6", "ScrollBox1", "sc10"],
                       excluir=("fitxempnum", "perp"))
    escribir("formulariempresa_pag11-13", documento(
        "formulariempresa_pag11-13", "Empresa participant", "Empresa participant núm. #fitxempnum#",
        CONV, empresa, {"fitxempporccapital"}))
    # More than ten shareholders: the capital table on a page of its own.
    empresa2 = empresa.replace('<p class="subtitulo"><b>Distribució del capital</b></p>',
                               '<p class="subtitulo" style="page-break-before:always"><b>Distribució del capital</b></p>')
    escribir("formulariempresa_pag11-13-2", documento(
        "formulariempresa_pag11-13-2", "Empresa participant", "Empresa participant núm. #fitxempnum#",
        CONV, empresa2, {"fitxempporccapital"}))


main()
