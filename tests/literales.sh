#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The system's words below the GUI live in the message catalogue
# (model/catalogo_mensajes.h), not in the code: fails on a string literal in
# core, model, logic, analysis, store or runner that reads as Spanish text (an
# accented letter, or a phrase with a Spanish word), outside the catalogue,
# the reviewed exceptions below (not text a user reads: a file format's own
# words, SQL) and the files whose texts are still to move into the catalogue.
# Prints each offending literal as FILE:LINE: "TEXT".
# Usage: literales.sh SRC_DIR
set -euo pipefail
src=${1:?usage: literales.sh SRC_DIR}
cd "$src"

# Reviewed exceptions, FILE<TAB>a Perl pattern the whole literal matches:
# the catalogue itself, the accents and the words of the task file format,
# the names table's mistakes of the program (std::logic_error), SQL.
excepciones=$(cat <<'LISTA'
model/catalogo_mensajes.h	.*
model/tareas_lector.cpp	[áéíóúñÁÉÍÓÚÑ]
model/tareas_lector.cpp	desde el inicio|desde el escalon|desde el ultimo escalon|al final
model/nombres.h	el campo | no se puede nombrar|no hay un campo | que nombrar
store/esquema.cpp	[a-z_]+ (INTEGER|TEXT|REAL)\b.*|ALTER TABLE .*
store/resultados.cpp	(INSERT|SELECT) .*
store/acciones.cpp	.*\) VALUES \(.*
store/alarmas.cpp	(INSERT|SELECT) .*
store/grabaciones.cpp	(SELECT )?[a-z_, ()0-9]+ FROM .*|segmento, ciclo, valor FROM .*
store/ordenes_clase.cpp	SELECT .*
store/grabaciones.cpp	no segment 
model/tareas_lector.cpp	tras la falla
LISTA
)

# Files whose user-visible texts have not moved into the catalogue yet: the
# analysis library and the analysis window's logic, talvek's own command
# line, the access and password rules, where the database is found, the
# exercises' titles and the class server's store; the replay's and the
# classroom's refusals, written beside this list's making.
pendientes=$(cat <<'LISTA'
model/repeticion.cpp
runner/clase_corrida.cpp
runner/grabadas.cpp
store/almacen_clase.cpp
store/alumno_clase.cpp
store/enlace_clase.cpp
store/esquema_clase.cpp
store/ordenes_clase.cpp
analysis/ajuste.cpp
analysis/mapa.cpp
analysis/prueba.cpp
analysis/prueba.h
analysis/reglas.cpp
analysis/rele.cpp
logic/analisis_lazo.cpp
logic/anotador_acciones.h
logic/cajas_analisis.cpp
logic/cajas_analisis.h
logic/equipos.cpp
logic/equipos.h
logic/ordenes.cpp
logic/pantalla.h
logic/retardos.cpp
logic/ritmo.cpp
logic/visor_acciones.h
model/cascade/model.h
model/comparison/model.h
model/heat_exchanger/model.h
model/level/model.h
model/reactor/model.h
model/solids/model.h
runner/analisis.cpp
store/acceso.h
store/almacen.cpp
store/almacen.h
store/almacen_pg.cpp
store/clase.cpp
store/clase.h
store/claves_nuevas.cpp
store/esquema_pg.cpp
store/lugar_historia.cpp
store/pg.cpp
LISTA
)

find core model logic analysis store runner -name '*.h' -o -name '*.cpp' | sort |
EXCEPCIONES=$excepciones PENDIENTES=$pendientes perl -CSD -Mutf8 -e '
use strict; use warnings; use Encode qw(decode_utf8);
my (%pendiente, @excepcion);
$pendiente{$_} = 1 for split /\n/, decode_utf8($ENV{PENDIENTES});
for (split /\n/, decode_utf8($ENV{EXCEPCIONES})) { my ($f, $p) = split /\t/; push @excepcion, [$f, qr/^(?:$p)$/]; }
my $palabra = qr/\b(?:el|la|los|las|de|del|al|no|es|un|una|se|que|en|para|por|con|sin|debe|falta|hay|puede|ninguna?|ningún|está|este|esta|desconocid[oa]|válid[oa]|archivo|opción|valor)\b/i;
my $mal = 0;
while (my $f = <STDIN>) {
  chomp $f;
  next if $pendiente{$f};
  open my $h, "<:encoding(UTF-8)", $f or die "$f: $!";
  local $/; my $t = <$h>; close $h;
  # Comments out (a string literal is kept whole), the line count kept.
  $t =~ s{("(?:[^"\\\n]|\\.)*")|//[^\n]*|/\*(.*?)\*/}{ defined $1 ? $1 : (defined $2 ? "\n" x ($2 =~ tr/\n//) : "") }gse;
  my $n = 0;
  for my $l (split /\n/, $t, -1) {
    $n++;
    while ($l =~ /"((?:[^"\\]|\\.)*)"/g) {
      my $s = $1;
      next unless $s =~ /[áéíóúñÁÉÍÓÚÑ¿¡]/ || ($s =~ / / && $s =~ $palabra);
      next if grep { $_->[0] eq $f && $s =~ $_->[1] } @excepcion;
      print "$f:$n: \"$s\"\n";
      $mal = 1;
    }
  }
}
exit $mal;
'
