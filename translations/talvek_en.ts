<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="es_ES">
<context>
    <name>talvek::Alumno_Qt</name>
    <message>
        <source>Clase: conectado</source>
        <translation>Class: connected</translation>
    </message>
    <message numerus="yes">
        <source>Clase: conectado, enviando %n filas</source>
        <translation>
            <numerusform>Class: connected, sending %n row</numerusform>
            <numerusform>Class: connected, sending %n rows</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Clase: sin servidor; %n filas esperan en el buzón</source>
        <translation>
            <numerusform>Class: no server; %n row waits in the outbox</numerusform>
            <numerusform>Class: no server; %n rows wait in the outbox</numerusform>
        </translation>
    </message>
    <message>
        <source>Mensaje del instructor</source>
        <translation>Instructor&apos;s message</translation>
    </message>
</context>
<context>
    <name>talvek::Caratula</name>
    <message>
        <source>Aceptar</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>talvek::Carga_Alarmas</name>
    <message>
        <source>Carga de alarmas (EEMUA 191): %1 anunciadas; %2 por 10 min de media, %3 de pico; %4 avalanchas, %5 repetitivas, %6 permanentes</source>
        <translation>Alarm load (EEMUA 191): %1 annunciated; %2 per 10 min on average, %3 at peak; %4 floods, %5 chattering, %6 standing</translation>
    </message>
</context>
<context>
    <name>talvek::Control_Simulacion</name>
    <message>
        <source>&amp;Congelar</source>
        <translation>&amp;Freeze</translation>
    </message>
    <message>
        <source>Avanzar un c&amp;iclo</source>
        <translation>Step one s&amp;can</translation>
    </message>
    <message>
        <source>1 ciclo</source>
        <translation>1 scan</translation>
    </message>
    <message>
        <source>Avanzar un ciclo (F6)</source>
        <translation>Step one scan (F6)</translation>
    </message>
    <message>
        <source>Avanzar un &amp;segundo</source>
        <translation>Step one &amp;second</translation>
    </message>
    <message>
        <source>Avanzar un segundo (Mayús+F6)</source>
        <translation>Step one second (Shift+F6)</translation>
    </message>
    <message>
        <source>Velocidad %1 (%2)</source>
        <translation>Speed %1 (%2)</translation>
    </message>
    <message>
        <source>Simulación</source>
        <translation>Simulation</translation>
    </message>
    <message>
        <source>La simulación está congelada</source>
        <translation>The simulation is frozen</translation>
    </message>
    <message>
        <source>CONGELADO</source>
        <translation>FROZEN</translation>
    </message>
    <message>
        <source>Velocidad de la simulación</source>
        <translation>Simulation speed</translation>
    </message>
    <message>
        <source>Máxima</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>Tiempo simulado desde que se abrió el ejercicio</source>
        <translation>Simulated time since the exercise was opened</translation>
    </message>
    <message>
        <source>&amp;Continuar</source>
        <translation>&amp;Resume</translation>
    </message>
    <message>
        <source>Continuar</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>Congelar</source>
        <translation>Freeze</translation>
    </message>
    <message>
        <source>Continuar la simulación (F5)</source>
        <translation>Resume the simulation (F5)</translation>
    </message>
    <message>
        <source>Congelar la simulación (F5)</source>
        <translation>Freeze the simulation (F5)</translation>
    </message>
</context>
<context>
    <name>talvek::Detalle_Alumno</name>
    <message>
        <source>Alumno %1</source>
        <translation>Trainee %1</translation>
    </message>
    <message>
        <source>Lazo</source>
        <translation>Loop</translation>
    </message>
    <message>
        <source>Medida</source>
        <translation>Measurement</translation>
    </message>
    <message>
        <source>Consigna</source>
        <translation>Set point</translation>
    </message>
    <message>
        <source>Salida</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Modo</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>Acciones recientes</source>
        <translation>Recent actions</translation>
    </message>
    <message>
        <source>Automático</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
</context>
<context>
    <name>talvek::Diagrama_Cascada</name>
    <message>
        <source>consigna remota</source>
        <translation>remote set point</translation>
    </message>
</context>
<context>
    <name>talvek::Diagrama_Comparacion</name>
    <message>
        <source>Perturbación</source>
        <translation>Disturbance</translation>
    </message>
    <message>
        <source>Perturbación al Proceso, pulse ENTER</source>
        <translation>Process disturbance, press ENTER</translation>
    </message>
    <message>
        <source>Ganancia</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>Ganancia del proceso, pulse ENTER</source>
        <translation>Process gain, press ENTER</translation>
    </message>
    <message>
        <source>T. muerto</source>
        <translation>Dead time</translation>
    </message>
    <message>
        <source>Tiempo muerto del Proceso, pulse ENTER</source>
        <translation>Process dead time, press ENTER</translation>
    </message>
    <message>
        <source>Retardo</source>
        <translation>Lag</translation>
    </message>
    <message>
        <source>Cte. de tiempo del Proceso, pulse ENTER</source>
        <translation>Process time constant, press ENTER</translation>
    </message>
    <message>
        <source>Entrada al proceso</source>
        <translation>Process input</translation>
    </message>
    <message>
        <source>Salida del proceso</source>
        <translation>Process output</translation>
    </message>
    <message>
        <source>Rampa</source>
        <translation>Ramp</translation>
    </message>
    <message>
        <source>Modelo de controlador</source>
        <translation>Controller model</translation>
    </message>
    <message>
        <source>No Inter. Incremental</source>
        <translation>Non-int. velocity</translation>
    </message>
    <message>
        <source>No Inter. Posicional</source>
        <translation>Non-int. position</translation>
    </message>
    <message>
        <source>Inter. Posicional</source>
        <translation>Int. position</translation>
    </message>
    <message>
        <source>Ganancia derivada, pulse ENTER</source>
        <translation>Derivative gain, press ENTER</translation>
    </message>
    <message>
        <source>Tracking</source>
        <translation>Tracking</translation>
    </message>
    <message>
        <source>Valor de tracking, pulse ENTER</source>
        <translation>Tracking value, press ENTER</translation>
    </message>
    <message>
        <source>PROCESO</source>
        <translation>PROCESS</translation>
    </message>
    <message>
        <source>Retardo de 1er. Orden</source>
        <translation>1st-order lag</translation>
    </message>
    <message>
        <source>Medida</source>
        <translation>Meas.</translation>
    </message>
    <message>
        <source>Salida</source>
        <translation>Output</translation>
    </message>
</context>
<context>
    <name>talvek::Diagrama_Deposito</name>
    <message>
        <source>Nivel alto</source>
        <translation>High level</translation>
    </message>
    <message>
        <source>Nivel bajo</source>
        <translation>Low level</translation>
    </message>
    <message>
        <source>Caudal de salida</source>
        <translation>Outlet flow</translation>
    </message>
</context>
<context>
    <name>talvek::Diagrama_Intercambiador</name>
    <message>
        <source>Caudal de proceso, pulse ENTER</source>
        <translation>Process flow, press ENTER</translation>
    </message>
    <message>
        <source>Temperatura de entrada, pulse ENTER</source>
        <translation>Inlet temperature, press ENTER</translation>
    </message>
    <message>
        <source>Vapor</source>
        <translation>Steam</translation>
    </message>
</context>
<context>
    <name>talvek::Diagrama_Reactor</name>
    <message>
        <source>Temperatura del reactor</source>
        <translation>Reactor temperature</translation>
    </message>
    <message>
        <source>Control del Reactor</source>
        <translation>Reactor control</translation>
    </message>
    <message>
        <source>Tiempo restante</source>
        <translation>Time left</translation>
    </message>
    <message>
        <source>Iniciar proceso</source>
        <translation>Start process</translation>
    </message>
    <message>
        <source>Catalizador</source>
        <translation>Catalyst</translation>
    </message>
    <message>
        <source>Situación inicial</source>
        <translation>Initial state</translation>
    </message>
    <message>
        <source>Producto Inicial</source>
        <translation>Initial product</translation>
    </message>
    <message>
        <source>Reactivo</source>
        <translation>Reagent</translation>
    </message>
    <message>
        <source>Producto
final</source>
        <translation>Final
product</translation>
    </message>
    <message>
        <source>Vapor</source>
        <translation>Steam</translation>
    </message>
    <message>
        <source>Agua</source>
        <translation>Water</translation>
    </message>
</context>
<context>
    <name>talvek::Diagrama_Solidos</name>
    <message>
        <source>Apertura tolva</source>
        <translation>Hopper opening</translation>
    </message>
    <message>
        <source>Alimentador manual</source>
        <translation>Manual feeder</translation>
    </message>
    <message>
        <source>Tolva</source>
        <translation>Hopper</translation>
    </message>
    <message>
        <source>Alimentador 2</source>
        <translation>Feeder 2</translation>
    </message>
    <message>
        <source>manual 0 - 100: %1</source>
        <translation>manual 0 - 100: %1</translation>
    </message>
    <message>
        <source>Muestreo</source>
        <translation>Sampling</translation>
    </message>
</context>
<context>
    <name>talvek::Dialogo_Equipo</name>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Aceptar</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>talvek::Estacion_Instructor</name>
    <message>
        <source>TALVEK - Estación del instructor</source>
        <translation>TALVEK - Instructor station</translation>
    </message>
    <message>
        <source>Órdenes dadas</source>
        <translation>Orders given</translation>
    </message>
    <message>
        <source>Clase</source>
        <translation>Class</translation>
    </message>
    <message>
        <source>Alumno</source>
        <translation>Trainee</translation>
    </message>
    <message>
        <source>Tarea</source>
        <translation>Task</translation>
    </message>
    <message>
        <source>Intentos</source>
        <translation>Attempts</translation>
    </message>
    <message>
        <source>Mejor</source>
        <translation>Best</translation>
    </message>
    <message>
        <source>Última</source>
        <translation>Last</translation>
    </message>
    <message>
        <source>Actualizar</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Exportar CSV...</source>
        <translation>Export CSV...</translation>
    </message>
    <message>
        <source>Resultados</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>Órdenes</source>
        <translation>Orders</translation>
    </message>
    <message>
        <source>Todos</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Las órdenes van a todos los alumnos; sin marcar, a los marcados en sus tarjetas</source>
        <translation>Orders go to every trainee; unticked, to those ticked on their cards</translation>
    </message>
    <message>
        <source>Congelar</source>
        <translation>Freeze</translation>
    </message>
    <message>
        <source>Continuar</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>Velocidad</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>Fallas del ejercicio del primer alumno elegido</source>
        <translation>Faults of the first chosen trainee&apos;s exercise</translation>
    </message>
    <message>
        <source>Armar falla</source>
        <translation>Arm fault</translation>
    </message>
    <message>
        <source>Mensaje...</source>
        <translation>Message...</translation>
    </message>
    <message>
        <source>Mensaje</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Mensaje para los alumnos:</source>
        <translation>Message for the trainees:</translation>
    </message>
    <message>
        <source>Orden:</source>
        <translation>Order:</translation>
    </message>
    <message>
        <source>NOMBRE VALOR</source>
        <translation>NAME VALUE</translation>
    </message>
    <message>
        <source>Enviar</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Sin servidor: %1</source>
        <translation>No server: %1</translation>
    </message>
    <message>
        <source>%1 alumnos, %2 conectados</source>
        <translation>%1 trainees, %2 connected</translation>
    </message>
    <message>
        <source>pendiente</source>
        <translation>pending</translation>
    </message>
    <message>
        <source>Orden</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>Exportar resultados</source>
        <translation>Export results</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
</context>
<context>
    <name>talvek::Grafico_Lazo</name>
    <message>
        <source>Sin datos todavía</source>
        <translation>No data yet</translation>
    </message>
    <message>
        <source>%1: sin datos todavía</source>
        <translation>%1: no data yet</translation>
    </message>
    <message>
        <source>Salida %</source>
        <translation>Output %</translation>
    </message>
    <message>
        <source>Tiempo (s)</source>
        <translation>Time (s)</translation>
    </message>
</context>
<context>
    <name>talvek::Idioma</name>
    <message>
        <source>es</source>
        <extracomment>The code of the language this catalogue translates into.</extracomment>
        <translation>en</translation>
    </message>
</context>
<context>
    <name>talvek::Inicio</name>
    <message>
        <source>Ejercicio %1</source>
        <translation>Exercise %1</translation>
    </message>
    <message>
        <source>Salir</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>LIC - Regulación de nivel</source>
        <translation>LIC - Level control</translation>
    </message>
    <message>
        <source>LIC/FIC - Sistema en cascada nivel/caudal, con proceso lineal y no lineal</source>
        <translation>LIC/FIC - Level/flow cascade, with linear and non-linear process</translation>
    </message>
    <message>
        <source>Control continuo y muestreado de caudal de sólidos</source>
        <translation>Continuous and sampled control of a solids flow</translation>
    </message>
    <message>
        <source>TIC - Control Feedback / Feedforward de la temperatura de un intercambiador de calor</source>
        <translation>TIC - Feedback / feedforward temperature control of a heat exchanger</translation>
    </message>
    <message>
        <source>REACTOR - Control de un reactor discontinuo</source>
        <translation>REACTOR - Control of a batch reactor</translation>
    </message>
    <message>
        <source>SIMULADOR para comparar distintos algoritmos de Control</source>
        <translation>SIMULATOR to compare different control algorithms</translation>
    </message>
    <message>
        <source>Idioma de la interfaz</source>
        <translation>Interface language</translation>
    </message>
    <message>
        <source>El idioma elegido se usará la próxima vez que se abra TALVEK.</source>
        <translation>The language chosen will be used the next time TALVEK starts.</translation>
    </message>
</context>
<context>
    <name>talvek::Instructor</name>
    <message>
        <source>&amp;Guardar situación...</source>
        <translation>Sa&amp;ve situation...</translation>
    </message>
    <message>
        <source>&amp;Abrir situación...</source>
        <translation>&amp;Open situation...</translation>
    </message>
    <message>
        <source>&amp;Retroceder...</source>
        <translation>&amp;Go back...</translation>
    </message>
    <message>
        <source>Congelar al abrir o retroceder</source>
        <translation>Freeze on opening or going back</translation>
    </message>
    <message>
        <source>La situación abierta o a la que se vuelve queda congelada, para verla antes de seguir</source>
        <translation>The situation opened or gone back to stays frozen, to look at it before going on</translation>
    </message>
    <message>
        <source>Cargar &amp;escenario...</source>
        <translation>Load sc&amp;enario...</translation>
    </message>
    <message>
        <source>Acciones &amp;pendientes...</source>
        <translation>&amp;Pending actions...</translation>
    </message>
    <message>
        <source>Guardar situación</source>
        <translation>Save situation</translation>
    </message>
    <message>
        <source>Abrir situación</source>
        <translation>Open situation</translation>
    </message>
    <message>
        <source>Cargar escenario</source>
        <translation>Load scenario</translation>
    </message>
    <message>
        <source>Escenarios (*.txt);;Todos los archivos (*)</source>
        <translation>Scenarios (*.txt);;All files (*)</translation>
    </message>
    <message>
        <source>Hay acciones del escenario pendientes. ¿Desea conservarlas tras abrir la situación?</source>
        <translation>Some scenario actions are pending. Keep them after opening the situation?</translation>
    </message>
    <message>
        <source>¿Desea salir del ejercicio %1 y abrir la situación del ejercicio %2?</source>
        <translation>Leave exercise %1 and open the situation of exercise %2?</translation>
    </message>
    <message>
        <source> Las acciones pendientes del escenario se perderán.</source>
        <translation> The scenario&apos;s pending actions will be lost.</translation>
    </message>
    <message>
        <source>Aún no hay situaciones a las que volver: se guarda una cada minuto simulado.</source>
        <translation>There is no situation to go back to yet: one is kept every simulated minute.</translation>
    </message>
    <message>
        <source>Retroceder</source>
        <translation>Go back</translation>
    </message>
    <message>
        <source>Volver al tiempo simulado:</source>
        <translation>Go back to the simulated time:</translation>
    </message>
</context>
<context>
    <name>talvek::Lienzo_Grafico</name>
    <message>
        <source>Guardar imagen...</source>
        <translation>Save image...</translation>
    </message>
</context>
<context>
    <name>talvek::Lienzo_Mapa</name>
    <message>
        <source>Pulse «Calcular» para ver el mapa.</source>
        <translation>Press “Compute” to see the map.</translation>
    </message>
    <message>
        <source>Banda proporcional (%)</source>
        <translation>Proportional band (%)</translation>
    </message>
    <message>
        <source>Reajuste (min/rep.)</source>
        <translation>Reset (min/rep.)</translation>
    </message>
</context>
<context>
    <name>talvek::Mandos_Tareas</name>
    <message>
        <source>&amp;Tareas...</source>
        <translation>&amp;Tasks...</translation>
    </message>
    <message>
        <source>Res&amp;ultados de tareas...</source>
        <translation>Task res&amp;ults...</translation>
    </message>
    <message>
        <source>Ya hay una tarea en curso: termínela antes de empezar otra.</source>
        <translation>A task is already under way: finish it before starting another.</translation>
    </message>
    <message>
        <source>La tarea es del ejercicio %1: ábrala desde la pantalla de ese ejercicio.</source>
        <translation>The task belongs to exercise %1: open it from that exercise&apos;s screen.</translation>
    </message>
</context>
<context>
    <name>talvek::Mapa_Sintonia</name>
    <message>
        <source>Sobreimpulso</source>
        <translation>Overshoot</translation>
    </message>
    <message>
        <source>Robustez (ganancia ±20 %, tiempo muerto +50 %)</source>
        <translation>Robustness (gain ±20 %, dead time +50 %)</translation>
    </message>
    <message>
        <source>Ca&amp;lcular</source>
        <translation>C&amp;ompute</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Pulse una celda para ver su respuesta.</source>
        <translation>Click a cell to see its response.</translation>
    </message>
    <message>
        <source>Aplicar</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Ver:</source>
        <translation>Show:</translation>
    </message>
    <message>
        <source>Rejilla:</source>
        <translation>Grid:</translation>
    </message>
    <message>
        <source>Cada celda: escalón de consigna de 10 y, a los 600 s, la perturbación de carga habitual, con el mismo ruido, en copias de la simulación; Ms sobre el modelo ajustado, a la acción derivada actual. Gris: inestable sobre el modelo. Contorno negro: Ms ≤ 1,6.</source>
        <translation>Each cell: a set point step of 10 and, at 600 s, the usual load disturbance, with the same noise, on copies of the simulation; Ms on the fitted model, at the current derivative action. Grey: unstable on the model. Black outline: Ms ≤ 1.6.</translation>
    </message>
    <message>
        <source>Cálculo cancelado: las celdas en blanco no se calcularon. </source>
        <translation>Computation cancelled: the blank cells were not computed. </translation>
    </message>
    <message>
        <source>Avance fijo en %1 min (el actual). </source>
        <translation>Rate fixed at %1 min (the current one). </translation>
    </message>
    <message>
        <source>Contorno negro: Ms ≤ 1,6 sobre el modelo ajustado.</source>
        <translation>Black outline: Ms ≤ 1.6 on the fitted model.</translation>
    </message>
    <message>
        <source>Sin modelo ajustado: no hay Ms.</source>
        <translation>No fitted model: no Ms.</translation>
    </message>
    <message>
        <source> Discontinuo blanco: estable con la ganancia ±20 % y el tiempo muerto +50 %.</source>
        <translation> White dashes: stable with the gain ±20 % and the dead time +50 %.</translation>
    </message>
    <message>
        <source>Medida</source>
        <translation>Measurement</translation>
    </message>
    <message>
        <source>Consigna</source>
        <translation>Set point</translation>
    </message>
    <message>
        <source>Banda %1 %, reajuste %2 min</source>
        <translation>Band %1 %, reset %2 min</translation>
    </message>
    <message>
        <source>Inestable sobre el modelo. </source>
        <translation>Unstable on the model. </translation>
    </message>
    <message>
        <source>IAE %1 (consigna %2, carga %3), sobreimpulso %4 %, Ms %5. </source>
        <translation>IAE %1 (set point %2, load %3), overshoot %4 %, Ms %5. </translation>
    </message>
    <message>
        <source>Robusta.</source>
        <translation>Robust.</translation>
    </message>
    <message>
        <source>No robusta.</source>
        <translation>Not robust.</translation>
    </message>
</context>
<context>
    <name>talvek::Pantalla_Cascada</name>
    <message>
        <source>LIC/FIC -Cascada nivel/caudal. Proceso lineal y no lineal.</source>
        <translation>LIC/FIC - Level/flow cascade. Linear and non-linear process.</translation>
    </message>
</context>
<context>
    <name>talvek::Pantalla_Comparacion</name>
    <message>
        <source>SIMULADOR para comparar tres algoritmos de control.</source>
        <translation>SIMULATOR to compare three control algorithms.</translation>
    </message>
    <message>
        <source>Los parámetros de Proceso se ajustan en la propia pantalla</source>
        <translation>The process parameters are set on the screen itself</translation>
    </message>
</context>
<context>
    <name>talvek::Pantalla_Ejercicio</name>
    <message>
        <source>&amp;Salir</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Proceso</source>
        <translation>&amp;Process</translation>
    </message>
    <message>
        <source>Si&amp;mulación</source>
        <translation>&amp;Simulation</translation>
    </message>
    <message>
        <source>A&amp;nálisis</source>
        <translation>A&amp;nalysis</translation>
    </message>
    <message>
        <source>Lazo %1...</source>
        <translation>Loop %1...</translation>
    </message>
    <message>
        <source>&amp;Ventanas</source>
        <translation>&amp;Windows</translation>
    </message>
    <message>
        <source>&amp;Ordenar</source>
        <translation>&amp;Arrange</translation>
    </message>
    <message>
        <source>Coloca las ventanas abiertas junto al diagrama, sin tapar los mandos</source>
        <translation>Places the open windows beside the diagram, without covering the controls</translation>
    </message>
    <message>
        <source>&amp;Ayuda</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Acerca &amp;de</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>Alarmas</source>
        <translation>Alarms</translation>
    </message>
    <message>
        <source>Parámetros de Proceso</source>
        <translation>Process parameters</translation>
    </message>
    <message>
        <source>Salir</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Terminar</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>Click sobre el registro para zoom</source>
        <translation>Click the trend to zoom</translation>
    </message>
    <message>
        <source>Acerca de TALVEK</source>
        <translation>About TALVEK</translation>
    </message>
    <message>
        <source>Tiempo Historia</source>
        <translation>History period</translation>
    </message>
    <message>
        <source>Período de captura histórica</source>
        <translation>History capture period</translation>
    </message>
    <message>
        <source>Ver Historia</source>
        <translation>View history</translation>
    </message>
    <message>
        <source>Ver gráfico histórico</source>
        <translation>View the history chart</translation>
    </message>
</context>
<context>
    <name>talvek::Pantalla_Intercambiador</name>
    <message>
        <source>Control Feedback/Feedforward de temperatura.</source>
        <translation>Feedback/feedforward temperature control.</translation>
    </message>
</context>
<context>
    <name>talvek::Pantalla_Nivel</name>
    <message>
        <source>LIC - Regulación de nivel.</source>
        <translation>LIC - Level control.</translation>
    </message>
</context>
<context>
    <name>talvek::Pantalla_Reactor</name>
    <message>
        <source>REACTOR- Control de reactor discontinuo.</source>
        <translation>REACTOR - Batch reactor control.</translation>
    </message>
</context>
<context>
    <name>talvek::Pantalla_Solidos</name>
    <message>
        <source>SOLIDOS, control continuo y muestreado de caudal.</source>
        <translation>SOLIDS, continuous and sampled flow control.</translation>
    </message>
</context>
<context>
    <name>talvek::Tarjeta_Alumno</name>
    <message>
        <source>Incluir en las órdenes</source>
        <translation>Include in the orders</translation>
    </message>
    <message>
        <source>Pulse para ver el detalle de %1</source>
        <translation>Click to see %1&apos;s detail</translation>
    </message>
    <message>
        <source>Ejercicio %1  %2</source>
        <translation>Exercise %1  %2</translation>
    </message>
    <message>
        <source>  congelado</source>
        <translation>  frozen</translation>
    </message>
    <message numerus="yes">
        <source>sin servidor (%n filas esperan)</source>
        <translation>
            <numerusform>no server (%n row waits)</numerusform>
            <numerusform>no server (%n rows wait)</numerusform>
        </translation>
    </message>
    <message>
        <source>desconectado</source>
        <translation>disconnected</translation>
    </message>
    <message>
        <source>Alarmas: %1</source>
        <translation>Alarms: %1</translation>
    </message>
    <message>
        <source>Sin tarea</source>
        <translation>No task</translation>
    </message>
</context>
<context>
    <name>talvek::Ventana_Acceso</name>
    <message>
        <source>Acceso a Parámetros de Proceso</source>
        <translation>Access to process parameters</translation>
    </message>
    <message>
        <source>&amp;Contraseña:</source>
        <translation>&amp;Password:</translation>
    </message>
    <message>
        <source>Nueva Contraseña:</source>
        <translation>New password:</translation>
    </message>
    <message>
        <source>Confirmación:</source>
        <translation>Confirm:</translation>
    </message>
    <message>
        <source>(Las contraseñas deben tener de 4 a 8 caracteres)</source>
        <translation>(Passwords have 4 to 8 characters)</translation>
    </message>
    <message>
        <source>Aceptar</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>talvek::Ventana_Acciones</name>
    <message>
        <source>Ejercicio:</source>
        <translation>Exercise:</translation>
    </message>
    <message>
        <source>Todos</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Desde</source>
        <translation>From</translation>
    </message>
    <message>
        <source>Hasta</source>
        <translation>To</translation>
    </message>
    <message>
        <source>Filtrar</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Recientes</source>
        <translation>Latest</translation>
    </message>
    <message>
        <source>◀ Más recientes</source>
        <translation>◀ Newer</translation>
    </message>
    <message>
        <source>Más antiguas ▶</source>
        <translation>Older ▶</translation>
    </message>
    <message>
        <source>Exportar CSV...</source>
        <translation>Export CSV...</translation>
    </message>
    <message>
        <source>Cerrar</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Exportar acciones</source>
        <translation>Export actions</translation>
    </message>
    <message>
        <source>Sin acciones</source>
        <translation>No actions</translation>
    </message>
    <message>
        <source>%1 acciones</source>
        <translation>%1 actions</translation>
    </message>
    <message>
        <source>Exportando el registro de acciones...</source>
        <translation>Exporting the action log...</translation>
    </message>
    <message>
        <source>Registro de acciones</source>
        <translation>Action log</translation>
    </message>
</context>
<context>
    <name>talvek::Ventana_Analisis</name>
    <message>
        <source>Tramo en curso</source>
        <translation>Current stretch</translation>
    </message>
    <message>
        <source>Robustez (modelo ajustado)</source>
        <translation>Robustness (fitted model)</translation>
    </message>
    <message>
        <source>Figuras de la pestaña «Frecuencia»: el modelo de la prueba escalón con la sintonía actual</source>
        <translation>Figures of the “Frequency” tab: the step test&apos;s model with the current tuning</translation>
    </message>
    <message>
        <source>&amp;Reiniciar</source>
        <translation>&amp;Restart</translation>
    </message>
    <message>
        <source>Cierra el tramo en curso y empieza otro</source>
        <translation>Closes the current stretch and starts another</translation>
    </message>
    <message>
        <source>&amp;Copiar figuras</source>
        <translation>&amp;Copy figures</translation>
    </message>
    <message>
        <source>Copia las figuras de todos los tramos como texto</source>
        <translation>Copies the figures of every stretch as text</translation>
    </message>
    <message>
        <source>&amp;Guardar imagen...</source>
        <translation>&amp;Save image...</translation>
    </message>
    <message>
        <source>Banda de establecimiento: ±</source>
        <translation>Settling band: ±</translation>
    </message>
    <message>
        <source>Anchura de la banda alrededor de la consigna, en % del escalón, para el tiempo de establecimiento (de 0,1 a 50 %); se aplica a todos los tramos</source>
        <translation>Width of the band around the set point, in % of the step, for the settling time (0.1 to 50 %); applies to every stretch</translation>
    </message>
    <message>
        <source>Últimos tramos (el más reciente a la izquierda)</source>
        <translation>Last stretches (the newest on the left)</translation>
    </message>
    <message>
        <source>La banda de establecimiento va de 0,1 a 50 %.</source>
        <translation>The settling band goes from 0.1 to 50 %.</translation>
    </message>
    <message>
        <source>Tramo %1</source>
        <translation>Stretch %1</translation>
    </message>
    <message>
        <source>(sin tramo todavía)</source>
        <translation>(no stretch yet)</translation>
    </message>
    <message>
        <source>%1: banda %2 %, reajuste %3 min, avance %4 min</source>
        <translation>%1: band %2 %, reset %3 min, rate %4 min</translation>
    </message>
    <message>
        <source> (cambiada durante el tramo)</source>
        <translation> (changed during the stretch)</translation>
    </message>
    <message>
        <source> — tramo en curso</source>
        <translation> — current stretch</translation>
    </message>
    <message>
        <source> — tramo %1</source>
        <translation> — stretch %1</translation>
    </message>
    <message>
        <source>Lazo cerrado</source>
        <translation>Closed loop</translation>
    </message>
    <message>
        <source>Estable o no, por el criterio de Nyquist</source>
        <translation>Stable or not, by the Nyquist criterion</translation>
    </message>
    <message>
        <source>Margen de ganancia</source>
        <translation>Gain margin</translation>
    </message>
    <message>
        <source>Factor de la ganancia del lazo que lo lleva al límite de estabilidad, 1/|L| en ω180</source>
        <translation>Factor of the loop gain that brings it to the stability limit, 1/|L| at ω180</translation>
    </message>
    <message>
        <source>Margen de fase</source>
        <translation>Phase margin</translation>
    </message>
    <message>
        <source>180° + arg L en ωc: el retraso de fase que falta para el límite</source>
        <translation>180° + arg L at ωc: the phase lag left before the limit</translation>
    </message>
    <message>
        <source>Frecuencia de cruce de ganancia: |L| = 1</source>
        <translation>Gain crossover frequency: |L| = 1</translation>
    </message>
    <message>
        <source>Frecuencia de cruce de fase: arg L = −180°</source>
        <translation>Phase crossover frequency: arg L = −180°</translation>
    </message>
    <message>
        <source>Margen de retardo</source>
        <translation>Delay margin</translation>
    </message>
    <message>
        <source>Tiempo muerto añadido que lleva el lazo al límite: margen de fase / ωc</source>
        <translation>Added dead time that brings the loop to the limit: phase margin / ωc</translation>
    </message>
    <message>
        <source>Sensibilidad máxima, max |1/(1+L)|: la inversa de la distancia mínima de L a −1</source>
        <translation>Maximum sensitivity, max |1/(1+L)|: the inverse of the shortest distance from L to −1</translation>
    </message>
    <message>
        <source>Máximo de la sensibilidad complementaria, max |L/(1+L)|</source>
        <translation>Maximum of the complementary sensitivity, max |L/(1+L)|</translation>
    </message>
    <message>
        <source>Frecuencia (rad/s)</source>
        <translation>Frequency (rad/s)</translation>
    </message>
    <message>
        <source>Figuras del lazo</source>
        <translation>Loop figures</translation>
    </message>
    <message>
        <source>Sin modelo del proceso todavía: haga la prueba escalón (pestaña «Prueba escalón», con el lazo en manual) o una búsqueda de «Sintonía automática»; con el modelo ajustado se ven aquí la respuesta en frecuencia del lazo con la sintonía actual y sus márgenes.</source>
        <translation>No process model yet: run the step test (“Step test” tab, with the loop in manual) or an “Auto tuning” search; with the fitted model, the loop&apos;s frequency response with the current tuning and its margins show here.</translation>
    </message>
    <message>
        <source>Modelo: K = %1 %2/%, τ = %3 s, θ = %4 s</source>
        <translation>Model: K = %1 %2/%, τ = %3 s, θ = %4 s</translation>
    </message>
    <message>
        <source>Modelo: Kv = %1 %2/s/%, θ = %3 s</source>
        <translation>Model: Kv = %1 %2/s/%, θ = %3 s</translation>
    </message>
    <message>
        <source>. Sintonía actual (%1): banda %2 %, reajuste %3 min, avance %4 min; muestreo de %5 s.</source>
        <translation>. Current tuning (%1): band %2 %, reset %3 min, rate %4 min; sampling %5 s.</translation>
    </message>
    <message>
        <source>MG = %1 dB</source>
        <translation>GM = %1 dB</translation>
    </message>
    <message>
        <source>MF = %1°</source>
        <translation>PM = %1°</translation>
    </message>
    <message>
        <source>Ms = %1</source>
        <translation>Ms = %1</translation>
    </message>
    <message>
        <source>Escalón de la salida:</source>
        <translation>Output step:</translation>
    </message>
    <message>
        <source>Cambio de la salida en %, con signo</source>
        <translation>Change of the output in %, signed</translation>
    </message>
    <message>
        <source>&amp;Iniciar</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>&amp;Detener</source>
        <translation>S&amp;top</translation>
    </message>
    <message>
        <source>Constante de tiempo en lazo cerrado τc (SIMC, Lambda, IMC):</source>
        <translation>Closed-loop time constant τc (SIMC, Lambda, IMC):</translation>
    </message>
    <message>
        <source>Re&amp;calcular</source>
        <translation>Re&amp;compute</translation>
    </message>
    <message>
        <source>&amp;Aplicar</source>
        <translation>&amp;Apply</translation>
    </message>
    <message>
        <source>Escribe la fila elegida en los ajustes del controlador</source>
        <translation>Writes the chosen row into the controller&apos;s settings</translation>
    </message>
    <message>
        <source> El lazo pasó a automático y el registro se detuvo.</source>
        <translation> The loop went to automatic and the recording stopped.</translation>
    </message>
    <message>
        <source>Medida</source>
        <translation>Measurement</translation>
    </message>
    <message>
        <source>Registro en curso</source>
        <translation>Recording</translation>
    </message>
    <message>
        <source>Registrando la respuesta: %1 s tras el escalón. La prueba termina cuando la medida se asienta, al pulsar «Detener» o a los %2 s.</source>
        <translation>Recording the response: %1 s after the step. The test ends when the measurement settles, on “Stop” or at %2 s.</translation>
    </message>
    <message>
        <source>El lazo está en automático: pase el controlador a manual («M» en el frontal) para hacer la prueba.</source>
        <translation>The loop is in automatic: put the controller in manual (“M” on the faceplate) to run the test.</translation>
    </message>
    <message>
        <source>Lazo en manual: elija el escalón de la salida y pulse «Iniciar». Se registran también los %1 s anteriores.</source>
        <translation>Loop in manual: choose the output step and press “Start”. The %1 s before are recorded too.</translation>
    </message>
    <message>
        <source>La prueba escalón se hace con el lazo en manual: pase el controlador a manual primero.</source>
        <translation>The step test runs with the loop in manual: put the controller in manual first.</translation>
    </message>
    <message>
        <source>Con ese escalón la salida quedaría fuera de 0 a 100 %: elija uno menor.</source>
        <translation>With that step the output would leave 0 to 100 %: choose a smaller one.</translation>
    </message>
    <message>
        <source>la medida se asentó</source>
        <translation>the measurement settled</translation>
    </message>
    <message>
        <source>la medida llegó cerca de un extremo del rango</source>
        <translation>the measurement came near an end of its range</translation>
    </message>
    <message>
        <source>se agotó el tiempo</source>
        <translation>time ran out</translation>
    </message>
    <message>
        <source>detenida</source>
        <translation>stopped</translation>
    </message>
    <message>
        <source>Prueba terminada (%1) a los %2 s del escalón.</source>
        <translation>Test over (%1) %2 s after the step.</translation>
    </message>
    <message>
        <source>Modelo</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>Respuesta al escalón de %1 %</source>
        <translation>Response to a step of %1 %</translation>
    </message>
    <message>
        <source>&lt;b&gt;Sin modelo:&lt;/b&gt; %1</source>
        <translation>&lt;b&gt;No model:&lt;/b&gt; %1</translation>
    </message>
    <message>
        <source>&lt;b&gt;Primer orden con tiempo muerto:&lt;/b&gt; K = %1 %2/%, τ = %3 s, θ = %4 s</source>
        <translation>&lt;b&gt;First order with dead time:&lt;/b&gt; K = %1 %2/%, τ = %3 s, θ = %4 s</translation>
    </message>
    <message>
        <source>&lt;b&gt;Integrador con tiempo muerto:&lt;/b&gt; Kv = %1 %2/s/%, θ = %3 s</source>
        <translation>&lt;b&gt;Integrator with dead time:&lt;/b&gt; Kv = %1 %2/s/%, θ = %3 s</translation>
    </message>
    <message>
        <source>&lt;br&gt;Calidad del ajuste: R² = %1, residuo (RMS) = %2 %3</source>
        <translation>&lt;br&gt;Fit quality: R² = %1, residual (RMS) = %2 %3</translation>
    </message>
    <message>
        <source>Elija una fila de la tabla.</source>
        <translation>Choose a row of the table.</translation>
    </message>
    <message>
        <source>Regla</source>
        <translation>Rule</translation>
    </message>
    <message>
        <source>Tipo</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Banda (%)</source>
        <translation>Band (%)</translation>
    </message>
    <message>
        <source>Reajuste (min)</source>
        <translation>Reset (min)</translation>
    </message>
    <message>
        <source>Avance (min)</source>
        <translation>Rate (min)</translation>
    </message>
    <message>
        <source>Acción</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>MF (°)</source>
        <translation>PM (°)</translation>
    </message>
    <message>
        <source>Nota</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Sensibilidad máxima sobre el modelo ajustado: max |1/(1+L)|</source>
        <translation>Maximum sensitivity on the fitted model: max |1/(1+L)|</translation>
    </message>
    <message>
        <source>Margen de ganancia (razón) sobre el modelo ajustado</source>
        <translation>Gain margin (ratio) on the fitted model</translation>
    </message>
    <message>
        <source>Margen de fase, en grados, sobre el modelo ajustado</source>
        <translation>Phase margin, in degrees, on the fitted model</translation>
    </message>
    <message>
        <source>directa</source>
        <translation>direct</translation>
    </message>
    <message>
        <source>inversa</source>
        <translation>reverse</translation>
    </message>
    <message>
        <source>inestable</source>
        <translation>unstable</translation>
    </message>
    <message>
        <source>Sobre una copia del ejercicio tal como está ahora (la simulación sigue sin cambios), sustituye el controlador por un relé alrededor de la salida actual hasta que la oscilación se asienta: da la ganancia y el periodo últimos sin llevar el lazo al límite de estabilidad. El lazo debe estar estacionario.</source>
        <translation>On a copy of the exercise as it stands now (the simulation goes on unchanged), replaces the controller with a relay around the current output until the oscillation settles: gives the ultimate gain and period without taking the loop to the stability limit. The loop must be steady.</translation>
    </message>
    <message>
        <source>Amplitud del relé: ±</source>
        <translation>Relay amplitude: ±</translation>
    </message>
    <message>
        <source>Cambio de la salida a cada lado de la salida actual, en % (más de 0 y hasta 50)</source>
        <translation>Change of the output either side of the current output, in % (over 0 and up to 50)</translation>
    </message>
    <message>
        <source>Ca&amp;ncelar</source>
        <translation>Ca&amp;ncel</translation>
    </message>
    <message>
        <source>Cancelando...</source>
        <translation>Cancelling...</translation>
    </message>
    <message>
        <source>No hay un ejercicio abierto del que copiar el estado.</source>
        <translation>No exercise is open to copy the state from.</translation>
    </message>
    <message>
        <source>No se pudo copiar el ejercicio para la prueba.</source>
        <translation>The exercise could not be copied for the test.</translation>
    </message>
    <message>
        <source>Prueba de relé en curso... (la simulación en curso no se altera)</source>
        <translation>Relay test running... (the running simulation is not changed)</translation>
    </message>
    <message>
        <source>Prueba de relé cancelada.</source>
        <translation>Relay test cancelled.</translation>
    </message>
    <message>
        <source>Referencia</source>
        <translation>Reference</translation>
    </message>
    <message>
        <source>Medida con el relé</source>
        <translation>Measurement under the relay</translation>
    </message>
    <message>
        <source>&lt;span style=&apos;color:#a00000&apos;&gt;&lt;b&gt;Prueba rechazada:&lt;/b&gt; %1&lt;/span&gt;</source>
        <translation>&lt;span style=&apos;color:#a00000&apos;&gt;&lt;b&gt;Test refused:&lt;/b&gt; %1&lt;/span&gt;</translation>
    </message>
    <message>
        <source>&lt;b&gt;Ku = %1&lt;/b&gt; (% de salida por % de rango), &lt;b&gt;Pu = %2 s&lt;/b&gt;. Histéresis usada: %3 %4 (ruido %5 %4); oscilación de %6 % del rango; %7 conmutaciones en %8 s de relé alrededor de %9 %.</source>
        <translation>&lt;b&gt;Ku = %1&lt;/b&gt; (% of output per % of range), &lt;b&gt;Pu = %2 s&lt;/b&gt;. Hysteresis used: %3 %4 (noise %5 %4); oscillation of %6 % of the range; %7 switches in %8 s of relay around %9 %.</translation>
    </message>
    <message>
        <source>Ku y Pu salen de la función descriptiva del relé: son aproximados. La oscilación corre donde la fase del proceso es −180° más asin(h/a), algo por debajo de la frecuencia última por la histéresis, y un proceso no lineal da las cifras de la amplitud a la que osciló.%1</source>
        <translation>Ku and Pu come from the relay&apos;s describing function: they are approximate. The oscillation runs where the process phase is −180° plus asin(h/a), somewhat below the ultimate frequency because of the hysteresis, and a non-linear process gives the figures of the amplitude it oscillated at.%1</translation>
    </message>
    <message>
        <source> Sin la ganancia estática del proceso no hay fila AMIGO.</source>
        <translation> Without the process&apos;s static gain there is no AMIGO row.</translation>
    </message>
    <message>
        <source>Simula sobre copias del ejercicio tal como está ahora (la simulación sigue sin cambios) la respuesta con muchas sintonías, empezando por SIMC, y busca la de menor coste dentro de los topes.</source>
        <translation>Simulates, on copies of the exercise as it stands now (the simulation goes on unchanged), the response with many tunings, starting from SIMC, and looks for the cheapest one within the limits.</translation>
    </message>
    <message>
        <source>Consigna y carga</source>
        <translation>Set point and load</translation>
    </message>
    <message>
        <source>Un escalón de consigna y, tras su respuesta, una perturbación de carga: una sintonía que deja un error permanente ante la carga no sale la mejor</source>
        <translation>A set point step and, after its response, a load disturbance: a tuning that leaves a steady error under load does not come out best</translation>
    </message>
    <message>
        <source>Sólo consigna</source>
        <translation>Set point only</translation>
    </message>
    <message>
        <source>Sólo carga</source>
        <translation>Load only</translation>
    </message>
    <message>
        <source>Experimento:</source>
        <translation>Experiment:</translation>
    </message>
    <message>
        <source>Escalón de la consigna:</source>
        <translation>Set point step:</translation>
    </message>
    <message>
        <source>Cambio de la consigna en las unidades de la medida, con signo</source>
        <translation>Change of the set point in the measurement&apos;s units, signed</translation>
    </message>
    <message>
        <source>Perturbación:</source>
        <translation>Disturbance:</translation>
    </message>
    <message>
        <source>Entrada de carga que cambia en el momento de la perturbación; la consigna no se mueve</source>
        <translation>Load input that changes at the moment of the disturbance; the set point does not move</translation>
    </message>
    <message>
        <source>Valor nuevo de la perturbación</source>
        <translation>New value of the disturbance</translation>
    </message>
    <message>
        <source>Parte del coste que corresponde a la respuesta a la carga; el resto es la del escalón de consigna. Cada IAE se divide por el de la sintonía SIMC.</source>
        <translation>Share of the cost taken by the load response; the rest is the set point step&apos;s. Each IAE is divided by the SIMC tuning&apos;s.</translation>
    </message>
    <message>
        <source>pasa a</source>
        <translation>goes to</translation>
    </message>
    <message>
        <source>  peso</source>
        <translation>  weight</translation>
    </message>
    <message>
        <source>Sobreimpulso máximo:</source>
        <translation>Maximum overshoot:</translation>
    </message>
    <message>
        <source>% (en el escalón de consigna)</source>
        <translation>% (on the set point step)</translation>
    </message>
    <message>
        <source>Recorrido máximo de la salida:</source>
        <translation>Maximum output travel:</translation>
    </message>
    <message>
        <source>% (0: el doble del de SIMC)</source>
        <translation>% (0: twice SIMC&apos;s)</translation>
    </message>
    <message>
        <source>Suma de los movimientos de la salida durante la respuesta</source>
        <translation>Sum of the output&apos;s moves during the response</translation>
    </message>
    <message>
        <source>Ms máxima:</source>
        <translation>Maximum Ms:</translation>
    </message>
    <message>
        <source>(sensibilidad máxima sobre el modelo ajustado; vacía: sin tope)</source>
        <translation>(maximum sensitivity on the fitted model; empty: no limit)</translation>
    </message>
    <message>
        <source>Tope de max |1/(1+L)| con el modelo de la prueba escalón: de 1,1 a 5. Con Ms = 1,6 el margen de ganancia es al menos 2,7 y el de fase al menos 36°.</source>
        <translation>Limit of max |1/(1+L)| with the step test&apos;s model: 1.1 to 5. With Ms = 1.6 the gain margin is at least 2.7 and the phase margin at least 36°.</translation>
    </message>
    <message>
        <source>&amp;Buscar</source>
        <translation>Sea&amp;rch</translation>
    </message>
    <message>
        <source>Actual</source>
        <translation>Current</translation>
    </message>
    <message>
        <source>Mejor</source>
        <translation>Best</translation>
    </message>
    <message>
        <source>IAE consigna</source>
        <translation>IAE set point</translation>
    </message>
    <message>
        <source>Sobreimpulso (%)</source>
        <translation>Overshoot (%)</translation>
    </message>
    <message>
        <source>T. establecimiento (s)</source>
        <translation>Settling time (s)</translation>
    </message>
    <message>
        <source>IAE carga</source>
        <translation>IAE load</translation>
    </message>
    <message>
        <source>Error final carga</source>
        <translation>Final load error</translation>
    </message>
    <message>
        <source>Recorrido (%)</source>
        <translation>Travel (%)</translation>
    </message>
    <message>
        <source>Dentro de los topes</source>
        <translation>Within limits</translation>
    </message>
    <message>
        <source>Escribe la mejor sintonía en los ajustes del controlador</source>
        <translation>Writes the best tuning into the controller&apos;s settings</translation>
    </message>
    <message>
        <source>un escalón de consigna de %1 %2 desde la medida actual</source>
        <translation>a set point step of %1 %2 from the current measurement</translation>
    </message>
    <message>
        <source> de %1</source>
        <translation> from %1</translation>
    </message>
    <message>
        <source>«%1» pasa%2 a %3</source>
        <translation>“%1” goes%2 to %3</translation>
    </message>
    <message>
        <source>Se simula %1 y, a los %2 s, %3, con %2 s más de respuesta. Coste: IAE de cada respuesta dividido por el de SIMC; la carga pesa un %4 %.</source>
        <translation>Simulated: %1 and, at %2 s, %3, with %2 s more of response. Cost: each response&apos;s IAE divided by SIMC&apos;s; the load weighs %4 %.</translation>
    </message>
    <message>
        <source>Se simula %1, %2 s de respuesta. Coste: su IAE.</source>
        <translation>Simulated: %1, %2 s of response. Cost: its IAE.</translation>
    </message>
    <message>
        <source>Se simula que %1 con la consigna quieta, %2 s de respuesta. Coste: su IAE.</source>
        <translation>Simulated: %1 with the set point still, %2 s of response. Cost: its IAE.</translation>
    </message>
    <message>
        <source>escalón de consigna de %1 %2</source>
        <translation>set point step of %1 %2</translation>
    </message>
    <message>
        <source>%1 pasa a %2</source>
        <translation>%1 goes to %2</translation>
    </message>
    <message>
        <source>Respuesta prevista: </source>
        <translation>Expected response: </translation>
    </message>
    <message>
        <source>%1; a los %2 s, %3</source>
        <translation>%1; at %2 s, %3</translation>
    </message>
    <message>
        <source>Buscando... (la simulación en curso no se altera)</source>
        <translation>Searching... (the running simulation is not changed)</translation>
    </message>
    <message>
        <source>&lt;span style=&apos;color:#a00000&apos;&gt;%1&lt;/span&gt;</source>
        <translation>&lt;span style=&apos;color:#a00000&apos;&gt;%1&lt;/span&gt;</translation>
    </message>
    <message>
        <source>Búsqueda cancelada: se muestra lo mejor hallado hasta entonces (%1 simulaciones).</source>
        <translation>Search cancelled: the best found so far is shown (%1 simulations).</translation>
    </message>
    <message>
        <source>Búsqueda terminada: %1 simulaciones.</source>
        <translation>Search over: %1 simulations.</translation>
    </message>
    <message>
        <source> Ninguna sintonía probada queda dentro de los topes: se muestra la que menos los pasa.</source>
        <translation> No tuning tried stays within the limits: the one that exceeds them least is shown.</translation>
    </message>
    <message>
        <source>&lt;br&gt;&lt;span style=&apos;color:#a00000&apos;&gt;&lt;b&gt;Atención:&lt;/b&gt; %1&lt;/span&gt;</source>
        <translation>&lt;br&gt;&lt;span style=&apos;color:#a00000&apos;&gt;&lt;b&gt;Warning:&lt;/b&gt; %1&lt;/span&gt;</translation>
    </message>
    <message>
        <source>Respuesta prevista: escalón de consigna de %1 a %2 %3</source>
        <translation>Expected response: set point step from %1 to %2 %3</translation>
    </message>
    <message>
        <source>Consigna</source>
        <translation>Set point</translation>
    </message>
    <message>
        <source>sí</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>no</source>
        <translation>no</translation>
    </message>
    <message>
        <source>Análisis — %1</source>
        <translation>Analysis — %1</translation>
    </message>
    <message>
        <source>&amp;Figuras</source>
        <translation>&amp;Figures</translation>
    </message>
    <message>
        <source>&amp;Prueba escalón</source>
        <translation>Step &amp;test</translation>
    </message>
    <message>
        <source>Prueba de &amp;relé</source>
        <translation>&amp;Relay test</translation>
    </message>
    <message>
        <source>&amp;Sintonía automática</source>
        <translation>&amp;Auto tuning</translation>
    </message>
    <message>
        <source>Fr&amp;ecuencia</source>
        <translation>Fr&amp;equency</translation>
    </message>
    <message>
        <source>&amp;Mapa de sintonía</source>
        <translation>Tuning &amp;map</translation>
    </message>
    <message>
        <source>La prueba se anuló: la simulación volvió a una situación anterior.</source>
        <translation>The test was voided: the simulation went back to an earlier situation.</translation>
    </message>
    <message>
        <source>No Inter. Incremental</source>
        <translation>Non-int. velocity</translation>
    </message>
    <message>
        <source>Inter. Posicional</source>
        <translation>Int. position</translation>
    </message>
    <message>
        <source>No Inter. Posicional</source>
        <translation>Non-int. position</translation>
    </message>
    <message>
        <source>MG</source>
        <translation>GM</translation>
    </message>
    <message>
        <source>EEMUA 191: una alarma cada 10 minutos es llevadera; 10 o más en 10 minutos son una avalancha</source>
        <translation>EEMUA 191: one alarm per 10 minutes is manageable; 10 or more in 10 minutes is a flood</translation>
    </message>
</context>
<context>
    <name>talvek::Ventana_Ayuda</name>
    <message>
        <source>Ayuda de TALVEK</source>
        <translation>TALVEK Help</translation>
    </message>
    <message>
        <source>Contenido</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>&lt; Atrás</source>
        <translation>&lt; Back</translation>
    </message>
    <message>
        <source>Adelante &gt;</source>
        <translation>Forward &gt;</translation>
    </message>
    <message>
        <source>Cerrar</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>talvek::Ventana_Cajas</name>
    <message>
        <source>Aceptar</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>talvek::Ventana_Claves_Nuevas</name>
    <message>
        <source>Crear base de datos</source>
        <translation>Create database</translation>
    </message>
    <message>
        <source>&amp;Contraseña:</source>
        <translation>&amp;Password:</translation>
    </message>
    <message>
        <source>&amp;Repita la contraseña:</source>
        <translation>&amp;Repeat the password:</translation>
    </message>
    <message>
        <source>Contraseña &amp;maestra:</source>
        <translation>&amp;Master password:</translation>
    </message>
    <message>
        <source>Repita la contraseña m&amp;aestra:</source>
        <translation>Repeat the m&amp;aster password:</translation>
    </message>
    <message>
        <source>La contraseña tiene de 4 a 8 caracteres; la contraseña maestra, 5 letras (A-Z, a-z). Anótelas: no se pueden recuperar.</source>
        <translation>The password has 4 to 8 characters; the master password, 5 letters (A-Z, a-z). Write them down: they cannot be recovered.</translation>
    </message>
    <message>
        <source>Aceptar</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>No se pudo crear la base de datos: %1</source>
        <translation>The database could not be created: %1</translation>
    </message>
</context>
<context>
    <name>talvek::Ventana_Elegir_Tarea</name>
    <message>
        <source>Tareas</source>
        <translation>Tasks</translation>
    </message>
    <message>
        <source>Tareas del ejercicio:</source>
        <translation>The exercise&apos;s tasks:</translation>
    </message>
    <message>
        <source>Alumno:</source>
        <translation>Trainee:</translation>
    </message>
    <message>
        <source>Abrir archivo...</source>
        <translation>Open file...</translation>
    </message>
    <message>
        <source>Empezar</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Abrir tarea</source>
        <translation>Open task</translation>
    </message>
    <message>
        <source>Tareas (*.txt);;Todos los archivos (*)</source>
        <translation>Tasks (*.txt);;All files (*)</translation>
    </message>
    <message>
        <source>Elija una tarea.</source>
        <translation>Choose a task.</translation>
    </message>
    <message>
        <source>Escriba el nombre del alumno.</source>
        <translation>Type the trainee&apos;s name.</translation>
    </message>
    <message>
        <source>

Tiempo: %1 s</source>
        <translation>

Time: %1 s</translation>
    </message>
    <message>
        <source>No hay tareas de este ejercicio: abra un archivo.</source>
        <translation>This exercise has no tasks: open a file.</translation>
    </message>
</context>
<context>
    <name>talvek::Ventana_Escala</name>
    <message>
        <source>Ajuste Bypass</source>
        <translation>Bypass setting</translation>
    </message>
    <message>
        <source>Bypass</source>
        <translation>Bypass</translation>
    </message>
</context>
<context>
    <name>talvek::Ventana_Escenario</name>
    <message>
        <source>Acciones pendientes</source>
        <translation>Pending actions</translation>
    </message>
    <message>
        <source>Acciones del escenario que faltan, con su tiempo simulado:</source>
        <translation>The scenario&apos;s actions still to come, with their simulated time:</translation>
    </message>
    <message>
        <source>Cancelar acción</source>
        <translation>Cancel action</translation>
    </message>
    <message>
        <source>Cerrar</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>talvek::Ventana_Fallas</name>
    <message>
        <source>Fallas</source>
        <translation>Faults</translation>
    </message>
    <message>
        <source>Falla</source>
        <translation>Fault</translation>
    </message>
    <message>
        <source>Elemento:</source>
        <translation>Element:</translation>
    </message>
    <message>
        <source>Clase:</source>
        <translation>Kind:</translation>
    </message>
    <message>
        <source>Valor:</source>
        <translation>Value:</translation>
    </message>
    <message>
        <source>Cuándo</source>
        <translation>When</translation>
    </message>
    <message>
        <source>Ahora</source>
        <translation>Now</translation>
    </message>
    <message>
        <source>En el tiempo (s):</source>
        <translation>At the time (s):</translation>
    </message>
    <message>
        <source>Al azar entre (s):</source>
        <translation>At random between (s):</translation>
    </message>
    <message>
        <source>Con la misma semilla y la misma ventana, la falla llega en el mismo momento</source>
        <translation>With the same seed and the same window, the fault comes at the same moment</translation>
    </message>
    <message>
        <source>Otra</source>
        <translation>Another</translation>
    </message>
    <message>
        <source>y</source>
        <translation>and</translation>
    </message>
    <message>
        <source>Semilla:</source>
        <translation>Seed:</translation>
    </message>
    <message>
        <source>Armar</source>
        <translation>Arm</translation>
    </message>
    <message>
        <source>Fallas activas y armadas:</source>
        <translation>Active and armed faults:</translation>
    </message>
    <message>
        <source>Quitar</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Mostrar al alumno</source>
        <translation>Show to the trainee</translation>
    </message>
    <message>
        <source>El alumno ve sobre el diagrama qué fallas actúan</source>
        <translation>The trainee sees on the diagram which faults act</translation>
    </message>
    <message>
        <source>%1   armada: t = %2 s</source>
        <translation>%1   armed: t = %2 s</translation>
    </message>
    <message>
        <source>%1   activa</source>
        <translation>%1   active</translation>
    </message>
    <message>
        <source>Fallas: %1</source>
        <translation>Faults: %1</translation>
    </message>
    <message>
        <source>&amp;Fallas...</source>
        <translation>&amp;Faults...</translation>
    </message>
    <message>
        <source>Resumen de a&amp;larmas...</source>
        <translation>A&amp;larm summary...</translation>
    </message>
</context>
<context>
    <name>talvek::Ventana_Frontal</name>
    <message>
        <source>Medida</source>
        <translation>Measurement</translation>
    </message>
    <message>
        <source>Consigna</source>
        <translation>Set point</translation>
    </message>
    <message>
        <source>Salida</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Análisis...</source>
        <translation>Analysis...</translation>
    </message>
    <message>
        <source>Análisis del lazo: figuras, prueba escalón y sintonía</source>
        <translation>Loop analysis: figures, step test and tuning</translation>
    </message>
    <message>
        <source>Ajustes del Controlador</source>
        <translation>Controller settings</translation>
    </message>
    <message>
        <source>Banda Proporcional :</source>
        <translation>Prop. band :</translation>
    </message>
    <message>
        <source>Tiempo de reajuste :</source>
        <translation>Reset time :</translation>
    </message>
    <message>
        <source>Tiempo de avance :</source>
        <translation>Rate time :</translation>
    </message>
    <message>
        <source>Precarga :</source>
        <translation>Bias :</translation>
    </message>
    <message>
        <source>Set-Point Tracking</source>
        <translation>Set-Point Tracking</translation>
    </message>
    <message>
        <source>Medida  Salida
    ↑            ↑</source>
        <translation>Meas.   Output
    ↑            ↑</translation>
    </message>
    <message>
        <source>Medida  Salida
    ↑            ↓</source>
        <translation>Meas.   Output
    ↑            ↓</translation>
    </message>
    <message>
        <source>Acción directa</source>
        <translation>Direct action</translation>
    </message>
    <message>
        <source>Acción inversa</source>
        <translation>Reverse action</translation>
    </message>
    <message>
        <source>T. Ciclo:</source>
        <translation>Cycle t.:</translation>
    </message>
    <message>
        <source>T. ON:</source>
        <translation>ON t.:</translation>
    </message>
    <message>
        <source>Configura el controlador con ajustes oscilatorios</source>
        <translation>Sets the controller up with oscillating settings</translation>
    </message>
    <message>
        <source>Configura el controlador con ajustes satisfactorios</source>
        <translation>Sets the controller up with good settings</translation>
    </message>
</context>
<context>
    <name>talvek::Ventana_Grafico</name>
    <message>
        <source>Gráfico en Tiempo Real</source>
        <translation>Real-Time Chart</translation>
    </message>
    <message>
        <source>Cambiar Color de fondo</source>
        <translation>Background colour</translation>
    </message>
    <message>
        <source>Cerrar</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Los datos actuales se perderán, está Seguro de continuar ?</source>
        <translation>The current data will be lost. Are you sure you want to go on?</translation>
    </message>
</context>
<context>
    <name>talvek::Ventana_Llag</name>
    <message>
        <source>Ajuste Llag y Multiplicador</source>
        <translation>Lead-lag and multiplier settings</translation>
    </message>
    <message>
        <source>Valores de Ajuste</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Multplicador</source>
        <translation>Multiplier</translation>
    </message>
    <message>
        <source>Factor:</source>
        <translation>Factor:</translation>
    </message>
    <message>
        <source>Guarda los valores de Ajuste</source>
        <translation>Saves the settings</translation>
    </message>
</context>
<context>
    <name>talvek::Ventana_Proceso</name>
    <message>
        <source>Datos de Proceso</source>
        <translation>Process data</translation>
    </message>
    <message>
        <source>Depósito</source>
        <translation>Tank</translation>
    </message>
    <message>
        <source>Entrada</source>
        <translation>Inlet</translation>
    </message>
    <message>
        <source>Salida</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Retardos</source>
        <translation>Lags</translation>
    </message>
    <message>
        <source>Diámetro :</source>
        <translation>Diameter :</translation>
    </message>
    <message>
        <source>Altura útil :</source>
        <translation>Useful height :</translation>
    </message>
    <message>
        <source>Alarma Alto :</source>
        <translation>High alarm :</translation>
    </message>
    <message>
        <source>Alarma Bajo :</source>
        <translation>Low alarm :</translation>
    </message>
    <message>
        <source>CV máx Válvula :</source>
        <translation>Valve max CV :</translation>
    </message>
    <message>
        <source>CV máx Byp. :</source>
        <translation>Bypass max CV :</translation>
    </message>
    <message>
        <source>Presión 1</source>
        <translation>Pressure 1</translation>
    </message>
    <message>
        <source>Presión 2</source>
        <translation>Pressure 2</translation>
    </message>
    <message>
        <source>Rango FT1001 :</source>
        <translation>FT1001 range :</translation>
    </message>
    <message>
        <source>Q máx bomba :</source>
        <translation>Pump max Q :</translation>
    </message>
    <message>
        <source>Q máx. Válvula :</source>
        <translation>Valve max Q :</translation>
    </message>
    <message>
        <source>Rango FT1002 :</source>
        <translation>FT1002 range :</translation>
    </message>
    <message>
        <source>T. Muerto</source>
        <translation>Dead time</translation>
    </message>
    <message>
        <source>T. Retraso</source>
        <translation>Lag time</translation>
    </message>
    <message>
        <source>Retardo 1</source>
        <translation>Lag 1</translation>
    </message>
    <message>
        <source>Aceptar</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>talvek::Ventana_Proceso3</name>
    <message>
        <source>Parámetros de Proceso</source>
        <translation>Process parameters</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Aceptar</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>talvek::Ventana_Proceso5</name>
    <message>
        <source>Parámetros de proceso</source>
        <translation>Process parameters</translation>
    </message>
    <message>
        <source>Tiempo de Reacción :</source>
        <translation>Reaction time :</translation>
    </message>
    <message>
        <source>Tiempo muerto proceso :</source>
        <translation>Process dead time :</translation>
    </message>
    <message>
        <source>Retardo proceso :</source>
        <translation>Process lag :</translation>
    </message>
    <message>
        <source>Temperatura Vapor :</source>
        <translation>Steam temperature :</translation>
    </message>
    <message>
        <source>Temperatura Agua :</source>
        <translation>Water temperature :</translation>
    </message>
    <message>
        <source>Factor Reacción I :</source>
        <translation>Reaction factor I :</translation>
    </message>
    <message>
        <source>Factor Reacción II :</source>
        <translation>Reaction factor II :</translation>
    </message>
</context>
<context>
    <name>talvek::Ventana_Resultado_Tarea</name>
    <message>
        <source>Resultado de la tarea</source>
        <translation>Task result</translation>
    </message>
    <message>
        <source>Alumno: %1     Tiempo simulado: %2 s</source>
        <translation>Trainee: %1     Simulated time: %2 s</translation>
    </message>
    <message>
        <source>Puntuación: %1</source>
        <translation>Score: %1</translation>
    </message>
    <message>
        <source>Criterio</source>
        <translation>Criterion</translation>
    </message>
    <message>
        <source>Resultado</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Detalle</source>
        <translation>Detail</translation>
    </message>
    <message>
        <source>cumplido</source>
        <translation>met</translation>
    </message>
    <message>
        <source>no cumplido</source>
        <translation>not met</translation>
    </message>
    <message>
        <source>Informe PDF...</source>
        <translation>PDF report...</translation>
    </message>
    <message>
        <source>Cerrar</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Informe PDF</source>
        <translation>PDF report</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
</context>
<context>
    <name>talvek::Ventana_Resultados</name>
    <message>
        <source>Resultados de tareas</source>
        <translation>Task results</translation>
    </message>
    <message>
        <source>Inicio</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Alumno</source>
        <translation>Trainee</translation>
    </message>
    <message>
        <source>Ejercicio</source>
        <translation>Exercise</translation>
    </message>
    <message>
        <source>Tarea</source>
        <translation>Task</translation>
    </message>
    <message>
        <source>Segundos</source>
        <translation>Seconds</translation>
    </message>
    <message>
        <source>Puntuación</source>
        <translation>Score</translation>
    </message>
    <message>
        <source>Exportar CSV...</source>
        <translation>Export CSV...</translation>
    </message>
    <message>
        <source>Informe PDF...</source>
        <translation>PDF report...</translation>
    </message>
    <message>
        <source>Cerrar</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Exportar resultados</source>
        <translation>Export results</translation>
    </message>
    <message>
        <source>Exportando los resultados...</source>
        <translation>Exporting the results...</translation>
    </message>
    <message>
        <source>Elija un resultado.</source>
        <translation>Choose a result.</translation>
    </message>
    <message>
        <source>Informe PDF</source>
        <translation>PDF report</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
</context>
<context>
    <name>talvek::Ventana_Resumen_Alarmas</name>
    <message>
        <source>Resumen de alarmas</source>
        <translation>Alarm summary</translation>
    </message>
    <message>
        <source>Alarma</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>Estado</source>
        <translation>State</translation>
    </message>
    <message>
        <source>Prioridad</source>
        <translation>Priority</translation>
    </message>
    <message>
        <source>Entrada</source>
        <translation>In</translation>
    </message>
    <message>
        <source>Salida</source>
        <translation>Out</translation>
    </message>
    <message>
        <source>Reconocida por</source>
        <translation>Acknowledged by</translation>
    </message>
    <message>
        <source>Motivo</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>Reconocer</source>
        <translation>Acknowledge</translation>
    </message>
    <message>
        <source>Reconocer todas</source>
        <translation>Acknowledge all</translation>
    </message>
    <message>
        <source>Archivar...</source>
        <translation>Shelve...</translation>
    </message>
    <message>
        <source>Fuera de servicio</source>
        <translation>Out of service</translation>
    </message>
    <message>
        <source>Solo el instructor: saca la alarma de servicio o la vuelve a poner</source>
        <translation>Instructor only: takes the alarm out of service or puts it back</translation>
    </message>
    <message>
        <source>Todas</source>
        <translation>All</translation>
    </message>
    <message>
        <source>También las alarmas en estado normal</source>
        <translation>Also the alarms in their normal state</translation>
    </message>
    <message>
        <source>Archivar %1</source>
        <translation>Shelve %1</translation>
    </message>
    <message>
        <source>Minutos:</source>
        <translation>Minutes:</translation>
    </message>
    <message>
        <source>Motivo:</source>
        <translation>Reason:</translation>
    </message>
</context>
<context>
    <name>talvek::Ventana_Retardos</name>
    <message>
        <source>Retardos</source>
        <translation>Lags</translation>
    </message>
    <message>
        <source>T. Muerto</source>
        <translation>Dead time</translation>
    </message>
    <message>
        <source>T. Retraso</source>
        <translation>Lag time</translation>
    </message>
    <message>
        <source>Retardo 1</source>
        <translation>Lag 1</translation>
    </message>
</context>
<context>
    <name>talvek::Ventana_Ruido</name>
    <message>
        <source>Ruido de Señal</source>
        <translation>Signal noise</translation>
    </message>
</context>
<context>
    <name>talvek::Ventana_Sin_Base</name>
    <message>
        <source>TALVEK - Base de datos</source>
        <translation>TALVEK - Database</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;No se encuentra la base de datos de TALVEK.&lt;/b&gt;&lt;/p&gt;&lt;p&gt;La base de datos guarda la historia de los ejercicios y las contraseñas de acceso a los parámetros. Se crea al instalar el programa, con &lt;tt&gt;talvek-initdb&lt;/tt&gt;; el programa nunca la crea por su cuenta.&lt;/p&gt;&lt;p&gt;Para crearla en su carpeta personal, ejecute en una terminal:&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;TALVEK&apos;s database cannot be found.&lt;/b&gt;&lt;/p&gt;&lt;p&gt;The database keeps the exercises&apos; history and the passwords that give access to the parameters. It is made when the program is installed, with &lt;tt&gt;talvek-initdb&lt;/tt&gt;; the program never makes it on its own.&lt;/p&gt;&lt;p&gt;To make it in your home folder, run in a terminal:&lt;/p&gt;</translation>
    </message>
    <message>
        <source>o créela ahora en ese mismo lugar con «Crear base de datos...». Una instalación compartida del aula la pone en /var/lib/talvek/historia.mdb (véase talvek --help).</source>
        <translation>or make it now in that same place with “Create database...”. A classroom&apos;s shared installation puts it in /var/lib/talvek/historia.mdb (see talvek --help).</translation>
    </message>
    <message>
        <source>Crear base de datos...</source>
        <translation>Create database...</translation>
    </message>
    <message>
        <source>Salir</source>
        <translation>Exit</translation>
    </message>
</context>
<context>
    <name>talvek::Ventana_Tarea</name>
    <message>
        <source>Tarea: %1</source>
        <translation>Task: %1</translation>
    </message>
    <message>
        <source>Alumno: %1</source>
        <translation>Trainee: %1</translation>
    </message>
    <message>
        <source>Criterio</source>
        <translation>Criterion</translation>
    </message>
    <message>
        <source>Estado</source>
        <translation>State</translation>
    </message>
    <message>
        <source>Detalle</source>
        <translation>Detail</translation>
    </message>
    <message>
        <source>Terminar</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>Tiempo restante: %1</source>
        <translation>Time left: %1</translation>
    </message>
</context>
<context>
    <name>talvek::Ventana_Visor</name>
    <message>
        <source>Gráficos Históricos</source>
        <translation>History Charts</translation>
    </message>
    <message>
        <source>Haga click sobre el gráfico para cursor</source>
        <translation>Click the chart for a cursor</translation>
    </message>
    <message>
        <source>Iniciar</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Cambiar Color de fondo</source>
        <translation>Background colour</translation>
    </message>
    <message>
        <source>Acciones...</source>
        <translation>Actions...</translation>
    </message>
    <message>
        <source>Exportar...</source>
        <translation>Export...</translation>
    </message>
    <message>
        <source>Registro de acciones de la página mostrada</source>
        <translation>Action log of the page shown</translation>
    </message>
    <message>
        <source>Exportar la historia (CSV) o la página (PNG)</source>
        <translation>Export the history (CSV) or the page (PNG)</translation>
    </message>
    <message>
        <source>Salir</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Página anterior</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>Página siguiente</source>
        <translation>Next page</translation>
    </message>
    <message>
        <source>No hay ninguna página mostrada.</source>
        <translation>No page is shown.</translation>
    </message>
    <message>
        <source>Exportando la página...</source>
        <translation>Exporting the page...</translation>
    </message>
    <message>
        <source>Exportando la historia...</source>
        <translation>Exporting the history...</translation>
    </message>
    <message>
        <source>Exportar</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Toda la historia (CSV)</source>
        <translation>The whole history (CSV)</translation>
    </message>
    <message>
        <source>Un intervalo de tiempo (CSV)</source>
        <translation>A time interval (CSV)</translation>
    </message>
    <message>
        <source>La página mostrada (CSV)</source>
        <translation>The page shown (CSV)</translation>
    </message>
    <message>
        <source>La página mostrada como imagen (PNG)</source>
        <translation>The page shown as an image (PNG)</translation>
    </message>
    <message>
        <source>Desde</source>
        <translation>From</translation>
    </message>
    <message>
        <source>Hasta</source>
        <translation>To</translation>
    </message>
    <message>
        <source>Aceptar</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Guardar imagen</source>
        <translation>Save image</translation>
    </message>
    <message>
        <source>Imagen PNG (*.png)</source>
        <translation>PNG image (*.png)</translation>
    </message>
    <message>
        <source>Exportar la historia</source>
        <translation>Export the history</translation>
    </message>
</context>
<context>
    <name>talvek::arte</name>
    <message>
        <source>Control de
procesos</source>
        <translation>Process
control</translation>
    </message>
    <message>
        <source>Simulador para la formación en control de procesos industriales</source>
        <translation>Simulator for training in industrial process control</translation>
    </message>
    <message>
        <source>Regulación de nivel · Cascada nivel/caudal · Caudal de sólidos
Intercambiador de calor · Reactor discontinuo · Comparación de algoritmos PID</source>
        <translation>Level control · Level/flow cascade · Solids flow
Heat exchanger · Batch reactor · Comparing PID algorithms</translation>
    </message>
</context>
<context>
    <name>talvek::comun_analisis</name>
    <message>
        <source>Medida</source>
        <translation>Measurement</translation>
    </message>
    <message>
        <source>Consigna</source>
        <translation>Set point</translation>
    </message>
    <message>
        <source>Salida</source>
        <translation>Output</translation>
    </message>
</context>
<context>
    <name>talvek::exportacion_qt</name>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Exportar</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Texto separado por comas (*.csv)</source>
        <translation>Comma-separated values (*.csv)</translation>
    </message>
</context>
<context>
    <name>talvek::imagen_leyenda</name>
    <message>
        <source>%1: no se puede formar la imagen PNG</source>
        <translation>%1: the PNG image cannot be made</translation>
    </message>
    <message>
        <source>Guardar imagen</source>
        <translation>Save image</translation>
    </message>
    <message>
        <source>Imagen PNG (*.png)</source>
        <translation>PNG image (*.png)</translation>
    </message>
</context>
<context>
    <name>talvek::informe</name>
    <message>
        <source>TALVEK — Informe de tarea</source>
        <translation>TALVEK — Task report</translation>
    </message>
    <message>
        <source>Alumno: %1</source>
        <translation>Trainee: %1</translation>
    </message>
    <message>
        <source>Ejercicio %1 · %2 · inicio %3 · fin %4 · %5 s simulados</source>
        <translation>Exercise %1 · %2 · start %3 · end %4 · %5 s simulated</translation>
    </message>
    <message>
        <source>Puntuación: %1</source>
        <translation>Score: %1</translation>
    </message>
    <message>
        <source>✔ cumplido</source>
        <translation>✔ met</translation>
    </message>
    <message>
        <source>✘ no cumplido</source>
        <translation>✘ not met</translation>
    </message>
    <message>
        <source>Respuesta: %1</source>
        <translation>Response: %1</translation>
    </message>
    <message>
        <source>tiempo (s)</source>
        <translation>time (s)</translation>
    </message>
    <message>
        <source>medida y consigna (%1)</source>
        <translation>measurement and set point (%1)</translation>
    </message>
    <message>
        <source>— medida   - - consigna   — salida (%, eje derecho) de %1</source>
        <translation>— measurement   - - set point   — output (%, right axis) of %1</translation>
    </message>
    <message>
        <source>Informe de tarea</source>
        <translation>Task report</translation>
    </message>
</context>
<context>
    <name>talvek::instructor</name>
    <message>
        <source>Situaciones TALVEK (*.json);;Todos los archivos (*)</source>
        <translation>TALVEK situations (*.json);;All files (*)</translation>
    </message>
    <message>
        <source>Alimentador 2 (Slider1)</source>
        <translation>Feeder 2 (Slider1)</translation>
    </message>
</context>
<context>
    <name>talvek::main</name>
    <message>
        <source>Pruebe &apos;talvek --help&apos; para ver las opciones.</source>
        <translation>Try &apos;talvek --help&apos; for the options.</translation>
    </message>
    <message>
        <source>no hay pantalla gráfica (DISPLAY no está definida o no responde); abra TALVEK desde una sesión de escritorio</source>
        <translation>no graphical display available (DISPLAY is not set or does not answer); start TALVEK from a desktop session</translation>
    </message>
    <message>
        <source>no se encuentra la base de datos ni se conoce el directorio del usuario (HOME); use --historia ARCHIVO</source>
        <translation>the database cannot be found and the user&apos;s home directory (HOME) is not known; use --historia FILE</translation>
    </message>
</context>
<context>
    <name>talvek::pestana_frecuencia</name>
    <message>
        <source>estable</source>
        <translation>stable</translation>
    </message>
    <message>
        <source>inestable (%1 polos fuera)</source>
        <translation>unstable (%1 poles outside)</translation>
    </message>
</context>
<context>
    <name>talvek::ventana_acciones</name>
    <message>
        <source>&amp;Registro de acciones...</source>
        <translation>Action &amp;log...</translation>
    </message>
</context>
<context>
    <name>talvek::ventana_tarea</name>
    <message>
        <source>cumplido</source>
        <translation>met</translation>
    </message>
    <message>
        <source>no cumplido</source>
        <translation>not met</translation>
    </message>
    <message>
        <source>pendiente</source>
        <translation>pending</translation>
    </message>
</context>
</TS>
