// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue of messages: one row per identifier, in the identifiers'
// order, with its stable code and its text in each language (Spanish, the
// program's own, first). Plain literals, so that a tool can extract them.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "model/mensajes.h"

namespace talvek {

struct Fila_Mensaje {
    Id_Mensaje Id;
    std::string_view Codigo;
    std::string_view Es;
};

inline constexpr std::array Catalogo_Mensajes{
    Fila_Mensaje{Id_Mensaje::En_Archivo, "archivo", "{1}: {*}"},
    Fila_Mensaje{Id_Mensaje::En_Linea, "linea", "{1}:{2}: {*}"},
    Fila_Mensaje{Id_Mensaje::Valor_No_Numerico, "entrada.no_numerico", "Error, el valor debe ser numérico"},
    Fila_Mensaje{Id_Mensaje::Debe_Ser_Numerico, "entrada.debe_ser_numerico", "Error, debe ser numérico"},
    Fila_Mensaje{Id_Mensaje::Valor_No_Numerico_Coma, "entrada.no_numerico_coma", "Error, el valor debe ser numérico (use la coma decimal)"},
    Fila_Mensaje{Id_Mensaje::Debe_Ser_Numerico_Coma, "entrada.debe_ser_numerico_coma", "Error, debe ser numérico (use la coma decimal)"},
    Fila_Mensaje{Id_Mensaje::Tarea_No_Se_Lee, "tarea.no_se_lee", "no se puede leer el archivo de tarea"},
    Fila_Mensaje{Id_Mensaje::Tarea_Sin_Clave, "tarea.sin_clave", "se esperaba 'clave: valor' (titulo, ejercicio, limite, final, instrucciones, inicio, perturbacion, perturbaciones, criterio) o 'poner NOMBRE VALOR'"},
    Fila_Mensaje{Id_Mensaje::Tarea_Repetida, "tarea.repetida", "'{1}:' repetido"},
    Fila_Mensaje{Id_Mensaje::Tarea_Sin_Texto, "tarea.sin_texto", "'{1}:' sin texto"},
    Fila_Mensaje{Id_Mensaje::Tarea_Sin_Archivo, "tarea.sin_archivo", "'{1}:' sin archivo"},
    Fila_Mensaje{Id_Mensaje::Tarea_Falta_Clave, "tarea.falta_clave", "falta '{1}:'"},
    Fila_Mensaje{Id_Mensaje::Tarea_Ejercicio_Desconocido, "tarea.ejercicio_desconocido", "ejercicio '{1}' desconocido (1 a {2})"},
    Fila_Mensaje{Id_Mensaje::Tarea_Limite_No_Valido, "tarea.limite_no_valido", "límite '{1}' no válido: segundos, más de 0 y como mucho 86400"},
    Fila_Mensaje{Id_Mensaje::Tarea_Limite_Corto, "tarea.limite_corto", "límite '{1}' no válido: menos de un ciclo (0.2 s)"},
    Fila_Mensaje{Id_Mensaje::Tarea_Final_No_Valido, "tarea.final_no_valido", "final '{1}' no válido: segundos, más de 0"},
    Fila_Mensaje{Id_Mensaje::Tarea_Clave_Desconocida, "tarea.clave_desconocida", "clave '{1}' desconocida"},
    Fila_Mensaje{Id_Mensaje::Tarea_Falta_Ejercicio, "tarea.falta_ejercicio", "falta 'ejercicio:' antes de usar un nombre"},
    Fila_Mensaje{Id_Mensaje::Tarea_Nombre_De_Otro, "tarea.nombre_de_otro", "'{1}' es un nombre del ejercicio {2}, no del ejercicio {3}"},
    Fila_Mensaje{Id_Mensaje::Tarea_Nombre_Desconocido, "tarea.nombre_desconocido", "nombre '{1}' desconocido en el ejercicio {2}"},
    Fila_Mensaje{Id_Mensaje::Tarea_Nombre_No_Esta, "tarea.nombre_no_esta", "nombre '{1}' desconocido"},
    Fila_Mensaje{Id_Mensaje::Tarea_Valor_No_Numero, "tarea.valor_no_numero", "valor '{1}' no es un número"},
    Fila_Mensaje{Id_Mensaje::Tarea_Valor_Fuera, "tarea.valor_fuera", "valor '{1}' fuera de +-1e6"},
    Fila_Mensaje{Id_Mensaje::Tarea_Valor_No_Booleano, "tarea.valor_no_booleano", "valor '{1}' no es 0 ni 1"},
    Fila_Mensaje{Id_Mensaje::Tarea_Se_Esperaba_Poner, "tarea.se_esperaba_poner", "se esperaba 'poner NOMBRE VALOR'"},
    Fila_Mensaje{Id_Mensaje::Tarea_Poner_Boton, "tarea.poner_boton", "'{1}' es un botón: use una perturbación en el tiempo 0"},
    Fila_Mensaje{Id_Mensaje::Tarea_Situacion_Inicio, "tarea.situacion_inicio", "situación de inicio: {*}"},
    Fila_Mensaje{Id_Mensaje::Tarea_Situacion_De_Otro, "tarea.situacion_de_otro", "la situación '{1}' es del ejercicio {2}, no del ejercicio {3}"},
    Fila_Mensaje{Id_Mensaje::Tarea_Se_Esperaba_Perturbacion, "tarea.se_esperaba_perturbacion", "se esperaba 'perturbacion: TIEMPO NOMBRE [VALOR]'"},
    Fila_Mensaje{Id_Mensaje::Tarea_Tiempo_No_Numero, "tarea.tiempo_no_numero", "tiempo '{1}' no es un número"},
    Fila_Mensaje{Id_Mensaje::Tarea_Falta_Nombre_Tras_Tiempo, "tarea.falta_nombre_tras_tiempo", "falta el nombre tras el tiempo '{1}'"},
    Fila_Mensaje{Id_Mensaje::Tarea_Palabra_Inesperada, "tarea.palabra_inesperada", "palabra inesperada '{1}'"},
    Fila_Mensaje{Id_Mensaje::Tarea_Falta_Valor_De, "tarea.falta_valor_de", "falta el valor de '{1}'"},
    Fila_Mensaje{Id_Mensaje::Tarea_Perturbaciones, "tarea.perturbaciones", "perturbaciones: {*}"},
    Fila_Mensaje{Id_Mensaje::Tarea_No_Es_Numero, "tarea.no_es_numero", "'{1}' no es un número"},
    Fila_Mensaje{Id_Mensaje::Tarea_Criterio_Vacio, "tarea.criterio_vacio", "criterio vacío"},
    Fila_Mensaje{Id_Mensaje::Tarea_Falta_Comparacion, "tarea.falta_comparacion", "falta la comparación (<, <=, >, >=, ==, !=, entre)"},
    Fila_Mensaje{Id_Mensaje::Tarea_Falta_Valor_Comparacion, "tarea.falta_valor_comparacion", "falta el valor de la comparación"},
    Fila_Mensaje{Id_Mensaje::Tarea_Falta_Y, "tarea.falta_y", "falta 'y' en 'entre A y B'"},
    Fila_Mensaje{Id_Mensaje::Tarea_Falta_Segundo_Valor, "tarea.falta_segundo_valor", "falta el segundo valor de 'entre A y B'"},
    Fila_Mensaje{Id_Mensaje::Tarea_Falta_Nombre_Nunca, "tarea.falta_nombre_nunca", "falta el nombre tras 'nunca'"},
    Fila_Mensaje{Id_Mensaje::Tarea_Falta_Nombre, "tarea.falta_nombre", "falta el nombre"},
    Fila_Mensaje{Id_Mensaje::Tarea_No_Es_Controlador, "tarea.no_es_controlador", "'{1}' no es un controlador del ejercicio {2} (se esperaba un TAG con TAG.Medida)"},
    Fila_Mensaje{Id_Mensaje::Tarea_Peso_No_Valido, "tarea.peso_no_valido", "peso '{1}' no válido (más de 0, hasta 1000)"},
    Fila_Mensaje{Id_Mensaje::Tarea_Requiere_No_Valido, "tarea.requiere_no_valido", "'requiere {1}': se esperaba el número de otro criterio (1 el primero)"},
    Fila_Mensaje{Id_Mensaje::Tarea_Comparacion_Desconocida, "tarea.comparacion_desconocida", "comparación '{1}' desconocida (<, <=, >, >=, ==, !=, entre A y B)"},
    Fila_Mensaje{Id_Mensaje::Tarea_Se_Esperaba_Y, "tarea.se_esperaba_y", "se esperaba 'y' en 'entre A y B', no '{1}'"},
    Fila_Mensaje{Id_Mensaje::Tarea_Entre_Al_Reves, "tarea.entre_al_reves", "criterio imposible: 'entre {1} y {2}' (el primer valor debe ser el menor)"},
    Fila_Mensaje{Id_Mensaje::Tarea_Boton_Sin_Valor, "tarea.boton_sin_valor", "'{1}' es un botón y no tiene valor"},
    Fila_Mensaje{Id_Mensaje::Tarea_Cifra_Igual, "tarea.cifra_igual", "una cifra se compara con <, <=, >, >= o entre A y B"},
    Fila_Mensaje{Id_Mensaje::Tarea_Solo_Tras_Escalon, "tarea.solo_tras_escalon", "'{1}' solo existe tras un escalón de consigna: use 'desde el escalon'"},
    Fila_Mensaje{Id_Mensaje::Tarea_Se_Esperaba_Desde, "tarea.se_esperaba_desde", "se esperaba 'desde el inicio' o 'desde el escalon', no '{1}'"},
    Fila_Mensaje{Id_Mensaje::Tarea_Sobreimpulso_Negativo, "tarea.sobreimpulso_negativo", "criterio imposible: el sobreimpulso nunca es negativo"},
    Fila_Mensaje{Id_Mensaje::Tarea_Solo_0_O_1, "tarea.solo_0_o_1", "criterio imposible: '{1}' solo vale 0 o 1"},
    Fila_Mensaje{Id_Mensaje::Tarea_Duracion_No_Valida, "tarea.duracion_no_valida", "duración '{1}' no valida (segundos, más de 0)"},
    Fila_Mensaje{Id_Mensaje::Tarea_Falta_Cuando, "tarea.falta_cuando", "falta cuando se cumple: 'siempre', 'al final', 'alguna vez' o 'durante los ultimos N s'"},
    Fila_Mensaje{Id_Mensaje::Tarea_Se_Esperaba_Cuando, "tarea.se_esperaba_cuando", "se esperaba 'siempre', 'al final', 'alguna vez' o 'durante los ultimos N s', no '{1}'"},
    Fila_Mensaje{Id_Mensaje::Tarea_Sin_Criterios, "tarea.sin_criterios", "la tarea no tiene ningún 'criterio:'"},
    Fila_Mensaje{Id_Mensaje::Tarea_Final_Mayor, "tarea.final_mayor", "final de {1} s: es más que el límite de {2} s"},
    Fila_Mensaje{Id_Mensaje::Tarea_Requiere_Mas, "tarea.requiere_mas", "'requiere {1}': la tarea solo tiene {2} criterios"},
    Fila_Mensaje{Id_Mensaje::Tarea_Requiere_Circulo, "tarea.requiere_circulo", "'requiere': los criterios se requieren en círculo"},
    Fila_Mensaje{Id_Mensaje::Tarea_Ultimos_Mayor, "tarea.ultimos_mayor", "criterio imposible: {1} s es más que el límite de {2} s"},
    Fila_Mensaje{Id_Mensaje::Detalle_Sin_Ciclos, "detalle.sin_ciclos", "sin ciclos"},
    Fila_Mensaje{Id_Mensaje::Detalle_Sin_Escalon, "detalle.sin_escalon", "sin escalón de consigna"},
    Fila_Mensaje{Id_Mensaje::Detalle_Aun_No_Existe, "detalle.aun_no_existe", "{1} aún no existe"},
    Fila_Mensaje{Id_Mensaje::Detalle_Valor, "detalle.valor", "{1} = {2}"},
    Fila_Mensaje{Id_Mensaje::Detalle_Roto, "detalle.roto", "no se cumplió en t = {1} s ({2} = {3})"},
    Fila_Mensaje{Id_Mensaje::Detalle_Todo_Momento, "detalle.todo_momento", "se cumplió en todo momento"},
    Fila_Mensaje{Id_Mensaje::Detalle_Visto, "detalle.visto", "se cumplió en t = {1} s"},
    Fila_Mensaje{Id_Mensaje::Detalle_Nunca, "detalle.nunca", "no se cumplió nunca"},
    Fila_Mensaje{Id_Mensaje::Detalle_Final_No, "detalle.final_no", "{1} = {2} (no se cumple ahora, se piden los últimos {3} s)"},
    Fila_Mensaje{Id_Mensaje::Detalle_Final_Desde, "detalle.final_desde", "{1} = {2} (se cumple desde hace {3} s, se piden los últimos {4} s)"},
    Fila_Mensaje{Id_Mensaje::Detalle_Ultimos_No, "detalle.ultimos_no", "no se cumple ahora ({1} = {2})"},
    Fila_Mensaje{Id_Mensaje::Detalle_Ultimos_Desde, "detalle.ultimos_desde", "se cumple desde hace {1} s, se piden {2} s ({3} = {4})"},
    Fila_Mensaje{Id_Mensaje::Detalle_No_Cuenta, "detalle.no_cuenta", "no cuenta: requiere el criterio {1} ({*})"},
    Fila_Mensaje{Id_Mensaje::Detalle_Espera, "detalle.espera", "a la espera del criterio {1} ({*})"},
    Fila_Mensaje{Id_Mensaje::Sit_No_Booleano, "situacion.no_booleano", "{1} no es true ni false"},
    Fila_Mensaje{Id_Mensaje::Sit_No_Texto, "situacion.no_texto", "{1} no es un texto"},
    Fila_Mensaje{Id_Mensaje::Sit_No_Entero, "situacion.no_entero", "{1} no es un número entero"},
    Fila_Mensaje{Id_Mensaje::Sit_Fuera_De_Rango, "situacion.fuera_de_rango", "{1} está fuera de su rango (de {2} a {3})"},
    Fila_Mensaje{Id_Mensaje::Sit_Valor_Fuera_De_Rango, "situacion.valor_fuera_de_rango", "{1} está fuera de su rango (de {2} a {3}): {4}"},
    Fila_Mensaje{Id_Mensaje::Sit_No_Lista, "situacion.no_lista", "{1} no es una lista"},
    Fila_Mensaje{Id_Mensaje::Sit_Valores, "situacion.valores", "{1} tiene {2} valores en lugar de {3}"},
    Fila_Mensaje{Id_Mensaje::Sit_Lista_Sin_Texto, "situacion.lista_sin_texto", "{1} contiene algo que no es un texto"},
    Fila_Mensaje{Id_Mensaje::Sit_No_Registro, "situacion.no_registro", "{1} no es un registro"},
    Fila_Mensaje{Id_Mensaje::Sit_No_Paso, "situacion.no_paso", "{1} no es un paso de la secuencia"},
    Fila_Mensaje{Id_Mensaje::Sit_Campo_Inesperado, "situacion.campo_inesperado", "campo inesperado {1}"},
    Fila_Mensaje{Id_Mensaje::Sit_No_Numero, "situacion.no_numero", "{1} no es un número"},
    Fila_Mensaje{Id_Mensaje::Sit_No_Finito, "situacion.no_finito", "{1} no es un número finito"},
    Fila_Mensaje{Id_Mensaje::Sit_Falta_Campo, "situacion.falta_campo", "falta el campo {1}"},
    Fila_Mensaje{Id_Mensaje::Sit_Termina, "situacion.termina", "no es un archivo de situación (termina antes de tiempo, byte {1})"},
    Fila_Mensaje{Id_Mensaje::Sit_No_Json, "situacion.no_json", "no es un archivo de situación (no es JSON, byte {1})"},
    Fila_Mensaje{Id_Mensaje::Sit_Numero_Infinito, "situacion.numero_infinito", "tiene un número que no es finito ({1})"},
    Fila_Mensaje{Id_Mensaje::Sit_Sin_Registro, "situacion.sin_registro", "no es un archivo de situación (no hay un registro arriba)"},
    Fila_Mensaje{Id_Mensaje::Sit_Formato, "situacion.formato", "no es un archivo de situación ('formato' no es \"{1}\")"},
    Fila_Mensaje{Id_Mensaje::Sit_Mas_Nueva, "situacion.mas_nueva", "hecha por una versión más nueva del programa (situación de versión {1}, este programa lee hasta la {2})"},
    Fila_Mensaje{Id_Mensaje::Sit_Version_Fuera, "situacion.version_fuera", "'version' está fuera de su rango"},
    Fila_Mensaje{Id_Mensaje::Sit_Azar, "situacion.azar", "'Azar' no es un estado del generador aleatorio"},
    Fila_Mensaje{Id_Mensaje::Sit_Muestras, "situacion.muestras", "'Muestras' es mayor que 'Ciclos'"},
    Fila_Mensaje{Id_Mensaje::Sit_No_Se_Guarda, "situacion.no_se_guarda", "no se guarda una situación que no se podría cargar: {*}"},
    Fila_Mensaje{Id_Mensaje::Paso_Sistema_Parado, "reactor.paso.parado", "Sistema parado"},
    Fila_Mensaje{Id_Mensaje::Paso_Llenando, "reactor.paso.llenando", "Llenando producto inicial"},
    Fila_Mensaje{Id_Mensaje::Paso_Espera, "reactor.paso.espera", "Espera"},
    Fila_Mensaje{Id_Mensaje::Paso_Anadiendo_Reactivo, "reactor.paso.reactivo", "Añadiendo reactivo"},
    Fila_Mensaje{Id_Mensaje::Paso_Agitador, "reactor.paso.agitador", "Agitador"},
    Fila_Mensaje{Id_Mensaje::Paso_Calentando, "reactor.paso.calentando", "Calentando"},
    Fila_Mensaje{Id_Mensaje::Paso_Anadiendo_Catalizador, "reactor.paso.catalizador", "Añadiendo Catalizador"},
    Fila_Mensaje{Id_Mensaje::Paso_Reaccion, "reactor.paso.reaccion", "Reacción"},
    Fila_Mensaje{Id_Mensaje::Paso_Enfriando, "reactor.paso.enfriando", "Enfriando"},
    Fila_Mensaje{Id_Mensaje::Paso_Vaciando, "reactor.paso.vaciando", "Vaciando producto"},
    Fila_Mensaje{Id_Mensaje::Tarea_Se_Esperaba_Tras_Falla, "tarea.se_esperaba_tras_falla", "se esperaba 'manual TAG tras la falla', no '{1}'"},
    Fila_Mensaje{Id_Mensaje::Detalle_Sin_Falla, "detalle.sin_falla", "no hubo ninguna falla"},
    Fila_Mensaje{Id_Mensaje::Detalle_Sin_Accion, "detalle.sin_accion", "ninguna acción sobre {1} tras la falla"},
    Fila_Mensaje{Id_Mensaje::Detalle_Sin_Manual, "detalle.sin_manual", "{1} no pasó a manual tras la falla"},
    Fila_Mensaje{Id_Mensaje::Detalle_Respuesta, "detalle.respuesta", "primera acción sobre {1} a los {2} s de la falla"},
    Fila_Mensaje{Id_Mensaje::Detalle_Manual, "detalle.manual", "{1} en manual a los {2} s de la falla"},
    Fila_Mensaje{Id_Mensaje::Detalle_Tras_Falla, "detalle.tras_falla", "se cumplió en todo momento desde la falla (t = {1} s)"},
    Fila_Mensaje{Id_Mensaje::Falla_No_Es_Falla, "falla.no_es_falla", "'{1}' no es una falla de este ejercicio"},
    Fila_Mensaje{Id_Mensaje::Falla_Momento_Pasado, "falla.momento_pasado", "el momento {1} s ya pasó: la simulación va por {2} s"},
    Fila_Mensaje{Id_Mensaje::Falla_Ventana_Al_Reves, "falla.ventana_al_reves", "la ventana va de {1} s a {2} s: el final debe ser posterior al comienzo"},
    Fila_Mensaje{Id_Mensaje::Falla_Valor_No_Valido, "falla.valor_no_valido", "valor '{1}' no válido para {2}"},
    Fila_Mensaje{Id_Mensaje::Archivo_Tiempo_No_Valido, "alarma.archivo_tiempo", "tiempo '{1}' no válido: minutos, más de 0 y como mucho 1440"},
    Fila_Mensaje{Id_Mensaje::Archivo_Sin_Motivo, "alarma.archivo_sin_motivo", "escriba el motivo por el que se archiva la alarma"},
    Fila_Mensaje{Id_Mensaje::Falla_Semilla_No_Valida, "falla.semilla_no_valida", "semilla '{1}' no válida: un número entero de 0 a 18446744073709551615"},
    Fila_Mensaje{Id_Mensaje::Texto_Libre, "texto", "{1}"},
};

// Every row is at its identifier's place.
consteval bool Catalogo_En_Orden() {
    for (std::size_t i = 0; i < Catalogo_Mensajes.size(); ++i) {
        if (static_cast<std::size_t>(Catalogo_Mensajes[i].Id) != i) return false;
    }
    return Catalogo_Mensajes.size() == static_cast<std::size_t>(Id_Mensaje::Texto_Libre) + 1;
}
static_assert(Catalogo_En_Orden(), "Catalogo_Mensajes must list every Id_Mensaje in order");

// A message's text with nothing to put in, as a constant (the number-entry
// messages, the reactor's step captions).
constexpr std::string_view Texto_Fijo(Id_Mensaje id, Idioma idioma = Idioma::Espanol) {
    const Fila_Mensaje& f = Catalogo_Mensajes[static_cast<std::size_t>(id)];
    switch (idioma) {
        case Idioma::Espanol: return f.Es;
    }
    return f.Es;
}

}  // namespace talvek
