# The menu entry of each program: English name and comment, with the Italian ones the programs speak.
# station_program_entry(program name_en name_it generic_en generic_it comment_en comment_it keywords_en keywords_it)
# Keywords are separated by commas here.
macro(station_program_entry program)
  set(${program}_entry "${ARGN}")
endmacro()

station_program_entry(rt2041
  "RT2041 Digital I/O" "RT2041 I/O digitale"
  "Digital I/O card" "Scheda di I/O digitale"
  "Drive the LEDs and read the switches of the digital I/O card"
  "Comanda i LED e legge gli interruttori della scheda di I/O digitale"
  "serial,interface,board,LED,switch,digital" "seriale,interfaccia,scheda,LED,interruttori,digitale")
station_program_entry(rt2043
  "RT2043 Lamps and display" "RT2043 Lampade e display"
  "Lamp and display card" "Scheda lampade e display"
  "Light the lamps, the seven-segment digit and programmed light sequences"
  "Accende le lampade, la cifra a sette segmenti e le sequenze luminose programmate"
  "serial,interface,board,lamp,display,seven-segment,sequence"
  "seriale,interfaccia,scheda,lampade,display,sette segmenti,sequenze")
station_program_entry(rt2045
  "RT2045 Thermometer" "RT2045 Termometro"
  "Thermometer card" "Scheda termometro"
  "Read the temperature and run a thermostat with its relay"
  "Legge la temperatura e gestisce un termostato con il suo relè"
  "serial,interface,board,thermometer,thermostat,temperature,relay"
  "seriale,interfaccia,scheda,termometro,termostato,temperatura,relè")
station_program_entry(rt2047
  "RT2047 Voltmeter" "RT2047 Voltmetro"
  "Voltmeter card" "Scheda voltmetro"
  "Measure a voltage on four ranges, raised on overrange when the user agrees"
  "Misura una tensione su quattro portate, alzate al fuori scala se l'utente lo conferma"
  "serial,interface,board,voltmeter,voltage,autorange,measure"
  "seriale,interfaccia,scheda,voltmetro,tensione,portata,misura")
station_program_entry(rt2049
  "RT2049 Power supply" "RT2049 Alimentatore"
  "Power-supply card" "Scheda alimentatore"
  "Set the output voltage of the power-supply card"
  "Imposta la tensione d'uscita della scheda alimentatore"
  "serial,interface,board,power supply,voltage,output"
  "seriale,interfaccia,scheda,alimentatore,tensione,uscita")

station_program_entry(station-records
  "Recordings" "Registrazioni"
  "Recording viewer" "Visualizzatore di registrazioni"
  "Show a recording of the thermometer or the voltmeter on a chart, or turn it into a spreadsheet"
  "Mostra una registrazione del termometro o del voltmetro su un grafico, o la trasforma in un foglio di calcolo"
  "CSV,recording,chart,spreadsheet,xlsx,thermometer,voltmeter"
  "CSV,registrazione,grafico,foglio di calcolo,xlsx,termometro,voltmetro")
# Opened from the file manager with a recording ("Open with"); a spreadsheet's icon, as it has no card.
set(station-records_exec_args " %f")
set(station-records_icon x-office-spreadsheet)
set(station-records_extra_lines "MimeType=text/csv;\n")

station_program_entry(station-class
  "Class" "Classe"
  "Classroom overview" "Quadro della classe"
  "See every station of the class on one screen, from the broker the stations publish to, and keep their readings"
  "Mostra tutte le postazioni della classe in una finestra, dal server a cui pubblicano, e ne conserva le letture"
  "MQTT,class,classroom,teacher,station,broker,reading"
  "MQTT,classe,aula,insegnante,postazione,server,letture")
# The broker comes from STATION_MQTT in the session's environment; a group's icon, as it has no card.
set(station-class_icon system-users)

station_program_entry(station-lesson
  "Lesson" "Lezione"
  "Lesson launcher" "Avvio di una lezione"
  "Open a lesson file with the program it sets up, its instructions beside it"
  "Apre una lezione con il programma che prepara, con le sue istruzioni accanto"
  "lesson,exercise,class,teacher,student,record,hand-in"
  "lezione,esercitazione,classe,insegnante,studente,registrazione,consegna")
# Opened from the file manager with a lesson file (NAME.lesson.toml), or from the menu with a dialog.
set(station-lesson_exec_args " %f")
set(station-lesson_icon x-office-document)
set(station-lesson_extra_lines "MimeType=application/x-station-lesson;\n")
# The menu has every program of programs.list, in its order, the recordings' viewer and the class.
foreach(program IN LISTS STATION_PROGRAMS)
  if(NOT DEFINED ${program}_entry)
    message(FATAL_ERROR "${program} of programs.list has no menu entry in packaging/programs.cmake")
  endif()
endforeach()
set(STATION_DESKTOP_PROGRAMS ${STATION_PROGRAMS} station-records station-class station-lesson)

# The programs without a menu entry.
set(station-board_summary "Virtual interface board on a pseudo-terminal, for the Station programs")
set(station-ports_summary "List the serial devices and the STATION_COM1/STATION_COM2 setting for each")
set(station-cli_summary "Drive the cards of the interface board from a shell or a script")
set(station-scpi_summary "Serve a card of the interface board as a SCPI instrument on TCP")
