// SPDX-License-Identifier: GPL-3.0-or-later
// Messages as data: what the lower layers say is an identifier with its
// arguments (Mensaje), and the one catalogue below turns it into the user's
// text. A message may wrap another (its Causa: a file's name and line around
// what is wrong in it, a reason around the figure that decided it), so the
// whole chain is rendered in one language.
//
// A catalogue text holds {1} ... {9}, the arguments in order, and {*}, the
// wrapped message's text. Each identifier also has a stable code, the form a
// file or the database keeps (Codigo, Busca_Codigo): codes are never reused
// or renamed, so stored rows read back whatever the program's version.
//
// Adding a message: its identifier in Id_Mensaje, one row at the same place
// in Catalogo_Mensajes (model/catalogo_mensajes.h) with a new code and its
// text; the catalogue's test checks the order and the placeholders.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvek {

enum class Id_Mensaje : std::uint16_t {
    En_Archivo,
    En_Linea,
    Valor_No_Numerico,
    Debe_Ser_Numerico,
    Valor_No_Numerico_Coma,
    Debe_Ser_Numerico_Coma,
    Tarea_No_Se_Lee,
    Tarea_Sin_Clave,
    Tarea_Repetida,
    Tarea_Sin_Texto,
    Tarea_Sin_Archivo,
    Tarea_Falta_Clave,
    Tarea_Ejercicio_Desconocido,
    Tarea_Limite_No_Valido,
    Tarea_Limite_Corto,
    Tarea_Final_No_Valido,
    Tarea_Clave_Desconocida,
    Tarea_Falta_Ejercicio,
    Tarea_Nombre_De_Otro,
    Tarea_Nombre_Desconocido,
    Tarea_Nombre_No_Esta,
    Tarea_Valor_No_Numero,
    Tarea_Valor_Fuera,
    Tarea_Valor_No_Booleano,
    Tarea_Se_Esperaba_Poner,
    Tarea_Poner_Boton,
    Tarea_Situacion_Inicio,
    Tarea_Situacion_De_Otro,
    Tarea_Se_Esperaba_Perturbacion,
    Tarea_Tiempo_No_Numero,
    Tarea_Falta_Nombre_Tras_Tiempo,
    Tarea_Palabra_Inesperada,
    Tarea_Falta_Valor_De,
    Tarea_Perturbaciones,
    Tarea_No_Es_Numero,
    Tarea_Criterio_Vacio,
    Tarea_Falta_Comparacion,
    Tarea_Falta_Valor_Comparacion,
    Tarea_Falta_Y,
    Tarea_Falta_Segundo_Valor,
    Tarea_Falta_Nombre_Nunca,
    Tarea_Falta_Nombre,
    Tarea_No_Es_Controlador,
    Tarea_Peso_No_Valido,
    Tarea_Requiere_No_Valido,
    Tarea_Comparacion_Desconocida,
    Tarea_Se_Esperaba_Y,
    Tarea_Entre_Al_Reves,
    Tarea_Boton_Sin_Valor,
    Tarea_Cifra_Igual,
    Tarea_Solo_Tras_Escalon,
    Tarea_Se_Esperaba_Desde,
    Tarea_Sobreimpulso_Negativo,
    Tarea_Solo_0_O_1,
    Tarea_Duracion_No_Valida,
    Tarea_Falta_Cuando,
    Tarea_Se_Esperaba_Cuando,
    Tarea_Sin_Criterios,
    Tarea_Final_Mayor,
    Tarea_Requiere_Mas,
    Tarea_Requiere_Circulo,
    Tarea_Ultimos_Mayor,
    Detalle_Sin_Ciclos,
    Detalle_Sin_Escalon,
    Detalle_Aun_No_Existe,
    Detalle_Valor,
    Detalle_Roto,
    Detalle_Todo_Momento,
    Detalle_Visto,
    Detalle_Nunca,
    Detalle_Final_No,
    Detalle_Final_Desde,
    Detalle_Ultimos_No,
    Detalle_Ultimos_Desde,
    Detalle_No_Cuenta,
    Detalle_Espera,
    Sit_No_Booleano,
    Sit_No_Texto,
    Sit_No_Entero,
    Sit_Fuera_De_Rango,
    Sit_Valor_Fuera_De_Rango,
    Sit_No_Lista,
    Sit_Valores,
    Sit_Lista_Sin_Texto,
    Sit_No_Registro,
    Sit_No_Paso,
    Sit_Campo_Inesperado,
    Sit_No_Numero,
    Sit_No_Finito,
    Sit_Falta_Campo,
    Sit_Termina,
    Sit_No_Json,
    Sit_Numero_Infinito,
    Sit_Sin_Registro,
    Sit_Formato,
    Sit_Mas_Nueva,
    Sit_Version_Fuera,
    Sit_Azar,
    Sit_Muestras,
    Sit_No_Se_Guarda,
    Paso_Sistema_Parado,
    Paso_Llenando,
    Paso_Espera,
    Paso_Anadiendo_Reactivo,
    Paso_Agitador,
    Paso_Calentando,
    Paso_Anadiendo_Catalizador,
    Paso_Reaccion,
    Paso_Enfriando,
    Paso_Vaciando,
    Tarea_Se_Esperaba_Tras_Falla,
    Detalle_Sin_Falla,
    Detalle_Sin_Accion,
    Detalle_Sin_Manual,
    Detalle_Respuesta,
    Detalle_Manual,
    Detalle_Tras_Falla,
    Falla_No_Es_Falla,
    Falla_Momento_Pasado,
    Falla_Ventana_Al_Reves,
    Falla_Valor_No_Valido,
    Archivo_Tiempo_No_Valido,
    Archivo_Sin_Motivo,
    Falla_Semilla_No_Valida,
    Texto_Libre,
    Arch_No_Se_Abre,
    Arch_No_Se_Lee,
    Arch_No_Normal,
    Arch_Directorio,
    Arch_Fifo,
    Arch_Dispositivo,
    Arch_Socket,
    Arch_Especial,
    Arch_Demasiado_Grande,
    Arch_Linea_Larga,
    Clase_Situacion,
    Clase_Escenario,
    Clase_Tarea,
    Esc_Tiempo_No_Numero,
    Esc_Pista_Punto,
    Esc_Pista_Linea,
    Esc_Falta_Nombre,
    Esc_Nombre_No_Existe,
    Esc_Pista_Quiso_Decir,
    Esc_Pista_Lista,
    Esc_Falta_Valor,
    Esc_No_Es_Numero,
    Esc_Solo_0_O_1,
    Esc_Sobra,
    Esc_No_Se_Lee,
    Inst_No_Es_Carpeta,
    Inst_Ya_Existe,
    Inst_Sin_Permiso,
    Inst_No_Existe,
    Inst_Solo_Lectura,
    Inst_Sin_Espacio,
    Inst_Sodium,
    Inst_Sin_Memoria,
    Initdb_Uso,
    Initdb_Ayuda,
    Opcion_Sin_Valor,
    Opcion_Desconocida,
    Initdb_Dos_Archivos,
    Initdb_Check_Sin_Clave,
    Initdb_Check_Sin_Grupo,
    Initdb_Stdin_Sin_Clave,
    Initdb_Grupo_Desconocido,
    Initdb_Stdin_Dos_Lineas,
    Initdb_Stdin_Solo_Dos,
    Initdb_Clave_Utf8,
    Initdb_Clave_No_Valida,
    Initdb_Maestra_No_Valida,
    Initdb_Clave_Sorteada,
    Initdb_Maestra_Sorteada,
    Initdb_Solo_Una_Vez,
    Initdb_No_Es_Base,
    Initdb_Sin_Columna,
    Idioma_No_Valido,
    Sim_Uso,
    Sim_Dos_Salidas,
    Sim_Salida_Es_Entrada,
    Sim_Historia_Es_Entrada,
    Sim_Es_Directorio,
    Sim_Ejercicio_Desconocido,
    Sim_Segundos_No_Validos,
    Sim_Demasiados_Segundos,
    Sim_Historia_Uri,
    Sim_Save_At_Falta,
    Sim_Escalon_No_Valido,
    Sim_Rele_No_Valido,
    Sim_Experimento_No_Valido,
    Sim_Ms_No_Valida,
    Sim_Opcion_Desconocida,
    Sim_No_Con_Task,
    Sim_New_History,
    Sim_Falta_Ejercicio,
    Sim_Tarea_De_Otro,
    Sim_Sonda_Desconocida,
    Sim_Sonda_Boton,
    Sim_Escenario_Antes,
    Sim_Segundos_Antes,
    Sim_Save_At_No_Momento,
    Sim_Controlador_Desconocido,
    Sim_Situacion_De_Otro,
    Sim_Ejercicio_No_Existe,
    Err_No_Existe,
    Err_Sin_Permiso,
    Err_Es_Directorio,
    Err_Ruta_No_Directorio,
    Err_Bucle,
    Err_Sin_Espacio,
    Err_Solo_Lectura,
    Err_Cuota,
    Arch_No_Se_Escribe,
    Arch_Cerrado,
    Bd_Danado,
    Bd_Danado_Linea,
    Bd_Movido,
    Bd_Version_Ajena,
    Bd_Tabla_Vacia,
    Bd_Sin_Sesion,
    Bd_Sin_Wal,
    Alarma_Nivel_Alto,
    Alarma_Nivel_Bajo,
    Alarma_Valvula_Abierta,
    Alarma_Valvula_Cerrada,
    Alarma_Alto_Caudal,
    Alarma_Bajo_Caudal,
    Alarma_Tolva_Abierta,
    Alarma_Tolva_Cerrada,
    Sim_Sesiones_Y_Replay,
    Sim_No_Con_Grabadas,
    Sim_Grabadas_Sin_Historia,
    Sim_Sesion_No_Valida,
    Sim_Clase_No_Con,
};

// The languages the catalogue has a column for.
enum class Idioma : std::uint8_t { Espanol, Ingles };

struct Mensaje {
    Id_Mensaje Id = Id_Mensaje::Texto_Libre;
    std::vector<std::string> Argumentos;
    std::vector<Mensaje> Causa;  // none, or the one message this one wraps

    Mensaje() = default;
    Mensaje(Id_Mensaje id, std::vector<std::string> argumentos = {}) : Id(id), Argumentos(std::move(argumentos)) {}
    // This message around `causa`.
    Mensaje(Id_Mensaje id, std::vector<std::string> argumentos, Mensaje causa)
        : Id(id), Argumentos(std::move(argumentos)), Causa{std::move(causa)} {}
};

// The user's text of `m`, its arguments and cause put in.
std::string Texto(const Mensaje& m, Idioma idioma = Idioma::Espanol);

// The stable code of an identifier, and the identifier of a code.
std::string_view Codigo(Id_Mensaje id);
std::optional<Id_Mensaje> Busca_Codigo(std::string_view codigo);

// "FILE: message" and "FILE:LINE: message".
inline Mensaje En_Archivo(const std::string& archivo, Mensaje m) {
    return {Id_Mensaje::En_Archivo, {archivo}, std::move(m)};
}
inline Mensaje En_Linea(const std::string& archivo, int linea, Mensaje m) {
    return {Id_Mensaje::En_Linea, {archivo, std::to_string(linea)}, std::move(m)};
}

}  // namespace talvek
