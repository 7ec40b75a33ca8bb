<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>db</name>
    <message>
        <source>process %1</source>
        <translation>proceso %1</translation>
    </message>
    <message>
        <source>, user %1</source>
        <translation>, usuario %1</translation>
    </message>
    <message>
        <source>, application %1</source>
        <translation>, aplicación %1</translation>
    </message>
    <message>
        <source>ORA-03114: not connected to the database server (the connection was given up after the server stopped answering)</source>
        <translation>ORA-03114: sin conexión con el servidor de la base de datos (se abandonó la conexión después de que el servidor dejara de responder)</translation>
    </message>
    <message>
        <source>the wait is set by %1 or by %2 in the configuration file.</source>
        <translation>la espera la fija %1 o %2 en el archivo de configuración.</translation>
    </message>
    <message>
        <source>ORA-00054: resource busy: the statement waited %1 s for a lock%2 held by another session of the database server (%3), so it was cancelled. Try again once that session has ended its work; %4</source>
        <translation>ORA-00054: recurso ocupado: la sentencia esperó %1 s un bloqueo%2 que mantiene otra sesión del servidor de la base de datos (%3), por eso se canceló. Vuelva a intentarlo cuando esa sesión haya terminado su trabajo; %4</translation>
    </message>
    <message>
        <source> on %1</source>
        <translation> en %1</translation>
    </message>
    <message>
        <source>The database server did not answer within %1 s, so the statement was cancelled after %2 s. Check the server and the network; %3</source>
        <translation>El servidor de la base de datos no respondió en %1 s, por eso la sentencia se canceló tras %2 s. Compruebe el servidor y la red; %3</translation>
    </message>
    <message>
        <source>ORA-00054: another desk holds the database for writing; try again in a moment (%1)</source>
        <translation>ORA-00054: otro puesto tiene la base de datos tomada para escribir; vuelva a intentarlo en un momento (%1)</translation>
    </message>
    <message>
        <source>%1 must be a whole number of seconds from 2 to %2; it holds &quot;%3&quot;.</source>
        <translation>%1 debe ser un número entero de segundos de 2 a %2; contiene &quot;%3&quot;.</translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <translation>%1 en %2</translation>
    </message>
    <message>
        <source>The connection string %1 holds a password, which every user of this computer could read (in the list of processes too); it was not used. Leave the password out of the connection string and put it in ~/.pgpass (or the file PGPASSFILE names) or in the environment variable PGPASSWORD.</source>
        <translation>La cadena de conexión %1 contiene una contraseña, que cualquier usuario de este ordenador podría leer (también en la lista de procesos); no se usó. Quite la contraseña de la cadena de conexión y póngala en ~/.pgpass (o en el archivo que indica PGPASSFILE) o en la variable de entorno PGPASSWORD.</translation>
    </message>
    <message>
        <source>Cannot reach the database server: out of memory</source>
        <translation>No se puede llegar al servidor de la base de datos: memoria agotada</translation>
    </message>
    <message>
        <source>the server did not answer within %1 s (given up after %2 s: %3)</source>
        <translation>el servidor no respondió en %1 s (se abandonó tras %2 s: %3)</translation>
    </message>
    <message>
        <source>Cannot connect to the database server %1: %2</source>
        <translation>No se puede conectar con el servidor de la base de datos %1: %2</translation>
    </message>
    <message>
        <source>Cannot open the database %1: permission denied to enter the folder %2</source>
        <translation>No se puede abrir la base de datos %1: sin permiso para entrar en la carpeta %2</translation>
    </message>
    <message>
        <source>Database file not found: %1</source>
        <translation>Archivo de la base de datos no encontrado: %1</translation>
    </message>
    <message>
        <source>Cannot open the database %1: %2%3</source>
        <translation>No se puede abrir la base de datos %1: %2%3</translation>
    </message>
    <message>
        <source>Cannot open the database %1: %2</source>
        <translation>No se puede abrir la base de datos %1: %2</translation>
    </message>
    <message>
        <source>%1 (database file %2%3)</source>
        <translation>%1 (archivo de la base de datos %2%3)</translation>
    </message>
    <message>
        <source>%1 (database file %2, on the same disk as the temporary folder %3): free room on that disk</source>
        <translation>%1 (archivo de la base de datos %2, en el mismo disco que la carpeta temporal %3): libere espacio en ese disco</translation>
    </message>
    <message>
        <source>%1: the temporary folder %2 is full, where the engine writes what does not fit in memory (SQLITE_TMPDIR, else TMPDIR, else /var/tmp); free room there, or set SQLITE_TMPDIR to a folder with room. The database file %3 is on another disk, which has room</source>
        <translation>%1: la carpeta temporal %2 está llena, donde el motor escribe lo que no cabe en memoria (SQLITE_TMPDIR, si no TMPDIR, si no /var/tmp); libere espacio en ella o apunte SQLITE_TMPDIR a una carpeta con espacio. El archivo de la base de datos %3 está en otro disco, que tiene espacio</translation>
    </message>
    <message>
        <source>%1 (database file %2): free room on its disk</source>
        <translation>%1 (archivo de la base de datos %2): libere espacio en su disco</translation>
    </message>
    <message>
        <source>this user may not write in its folder, where the engine keeps its journal while it writes: have the folder made writable for you, or run as the owner of the file</source>
        <translation>este usuario no puede escribir en su carpeta, donde el motor guarda su diario mientras escribe: pida que la carpeta se haga escribible para usted, o ejecute como el dueño del archivo</translation>
    </message>
    <message>
        <source>this user may not write it: have it made writable for you, or run as its owner</source>
        <translation>este usuario no puede escribirlo: pida que se haga escribible para usted, o ejecute como su dueño</translation>
    </message>
    <message>
        <source>%1 (database file %2): another program or desk held it while writing for longer than this run waits (5 s); run again once it is done, or end it (a report window, est04 or another tool that has the file open)</source>
        <translation>%1 (archivo de la base de datos %2): otro programa o puesto lo mantuvo ocupado escribiendo más tiempo del que esta ejecución espera (5 s); ejecute de nuevo cuando termine, o ciérrelo (una ventana de informe, est04 u otra herramienta con el archivo abierto)</translation>
    </message>
</context>
<context>
    <name>erpdb</name>
    <message>
        <source>No database file given.</source>
        <translation>No se dio ningún archivo de base de datos.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; already exists; a new database is only made where no file exists, so it was left untouched.</source>
        <translation>&quot;%1&quot; ya existe; una base de datos nueva solo se crea donde no existe ningún archivo, por eso se dejó intacto.</translation>
    </message>
    <message>
        <source>The database role password must not be empty.</source>
        <translation>La contraseña del rol de la base de datos no puede estar vacía.</translation>
    </message>
    <message>
        <source>The numbers of demo labels must not be negative.</source>
        <translation>Los números de etiquetas de demostración no pueden ser negativos.</translation>
    </message>
    <message>
        <source>At most %1 demo labels can be made.</source>
        <translation>Se pueden crear como máximo %1 etiquetas de demostración.</translation>
    </message>
    <message>
        <source>records the version of the objects (table EST04_OBJECTS_VERSION)</source>
        <translation>registra la versión de los objetos (tabla EST04_OBJECTS_VERSION)</translation>
    </message>
    <message>
        <source>%1 was made by a newer version (%2); this EST04 knows up to %3</source>
        <translation>%1 procede de una versión más nueva (%2); este EST04 conoce hasta la %3</translation>
    </message>
    <message>
        <source>this EST04 has no step from objects version %1</source>
        <translation>este EST04 no tiene paso desde la versión de los objetos %1</translation>
    </message>
    <message>
        <source>upgrading %1 failed at the step %2 -&gt; %3 (%4): %5; the database was left as it was (objects version %6)</source>
        <translation>la actualización de %1 falló en el paso %2 -&gt; %3 (%4): %5; la base de datos quedó como estaba (versión de los objetos %6)</translation>
    </message>
    <message>
        <source>%1 is not an ERP database (it has no %2 %3)</source>
        <translation>%1 no es una base de datos del ERP (no tiene la %2 %3)</translation>
    </message>
    <message>
        <source>FILE|postgresql://...</source>
        <translation>ARCHIVO|postgresql://...</translation>
    </message>
    <message>
        <source>The database</source>
        <translation>La base de datos</translation>
    </message>
    <message>
        <source>The database %1 holds the ERP&apos;s schemas already, so it was left untouched.</source>
        <translation>La base de datos %1 ya tiene los esquemas del ERP, por eso se dejó intacta.</translation>
    </message>
    <message>
        <source> The ERP&apos;s objects were made on the server with a password nobody knows now: drop its schemas before running the command again.</source>
        <translation> Los objetos del ERP se crearon en el servidor con una contraseña que ahora nadie conoce: borre sus esquemas antes de volver a ejecutar el comando.</translation>
    </message>
    <message>
        <source>Cannot store the database role password in &quot;%1&quot;: %2</source>
        <translation>No se puede guardar la contraseña del rol de la base de datos en &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>table</source>
        <translation>tabla</translation>
    </message>
    <message>
        <source>view</source>
        <translation>vista</translation>
    </message>
    <message>
        <source>no row</source>
        <translation>ninguna fila</translation>
    </message>
    <message>
        <source>%1 rows (%2)</source>
        <translation>%1 filas (%2)</translation>
    </message>
    <message>
        <source>%1 (objects version %1 had no such table)</source>
        <translation>%1 (la versión %1 de los objetos no tenía esa tabla)</translation>
    </message>
    <message>
        <source>%1 was made by an older version of EST04 (objects version %2); run: %3</source>
        <translation>%1 proviene de una versión anterior de EST04 (versión de los objetos %2); ejecute: %3</translation>
    </message>
    <message>
        <source>%1 was made by an older version of EST04 (objects version %2) and cannot be upgraded here: this server takes no writes (a standby, or a database in read-only mode). Run &quot;%3&quot; against the primary server, as the owner of the module&apos;s objects; a standby follows it</source>
        <translation>%1 proviene de una versión anterior de EST04 (versión de los objetos %2) y no se puede actualizar aquí: este servidor no acepta escrituras (un standby, o una base de datos en modo de solo lectura). Ejecute &quot;%3&quot; en el servidor primario, como el dueño de los objetos del módulo; un standby lo sigue</translation>
    </message>
    <message>
        <source>%1 was made by an older version of EST04 (objects version %2) and cannot be upgraded here: this user may not write the file or its folder. Have its owner or an administrator run &quot;%3&quot;, or make the file and its folder writable for you first</source>
        <translation>%1 proviene de una versión anterior de EST04 (versión de los objetos %2) y no se puede actualizar aquí: este usuario no puede escribir el archivo ni su carpeta. Pida a su dueño o a un administrador que ejecute &quot;%3&quot;, o haga antes el archivo y su carpeta escribibles para usted</translation>
    </message>
    <message>
        <source>%1 is damaged: its table %2, which records the version of the module&apos;s objects, holds %3 instead of one version from %4 to %5. Restore the database from a backup; or, when only that table was changed and the objects are those of this EST04 (version %6), put its row back: %7</source>
        <translation>%1 está dañada: su tabla %2, que registra la versión de los objetos del módulo, tiene %3 en lugar de una versión de %4 a %5. Restaure la base de datos de una copia de seguridad; o, cuando solo se cambió esa tabla y los objetos son los de este EST04 (versión %6), reponga su fila: %7</translation>
    </message>
    <message>
        <source>%1 cannot be upgraded by the login %2: run it as %3, the owner of the module&apos;s objects; nothing was changed</source>
        <translation>%1 no puede ser actualizada por el login %2: ejecute como %3, el dueño de los objetos del módulo; no se cambió nada</translation>
    </message>
    <message>
        <source>%1 cannot be upgraded by the login %2: the module&apos;s objects belong to several logins (%3), and an upgrade needs them all of one owner; nothing was changed</source>
        <translation>%1 no puede ser actualizada por el login %2: los objetos del módulo pertenecen a varios logins (%3), y una actualización los necesita todos de un solo dueño; no se cambió nada</translation>
    </message>
</context>
<context>
    <name>est04</name>
    <message>
        <source>option --%1 is given more than once</source>
        <translation>la opción --%1 se da más de una vez</translation>
    </message>
    <message>
        <source>option --%1 takes no value</source>
        <translation>la opción --%1 no lleva valor</translation>
    </message>
    <message>
        <source>option --%1 needs a value</source>
        <translation>la opción --%1 necesita un valor</translation>
    </message>
    <message>
        <source>unknown option --%1</source>
        <translation>opción desconocida --%1</translation>
    </message>
    <message>
        <source>%1 is missing</source>
        <translation>falta %1</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;</source>
        <translation>argumento inesperado &quot;%1&quot;</translation>
    </message>
    <message>
        <source>--%1 needs a whole number from %2 to %3, not &quot;%4&quot;</source>
        <translation>--%1 necesita un número entero de %2 a %3, no &quot;%4&quot;</translation>
    </message>
    <message>
        <source>--%1 needs a whole number not below 0, not &quot;%2&quot;</source>
        <translation>--%1 necesita un número entero no menor que 0, no &quot;%2&quot;</translation>
    </message>
    <message>
        <source>cannot write to standard output: %1</source>
        <translation>no se puede escribir en la salida estándar: %1</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>ARCHIVO</translation>
    </message>
    <message>
        <source>Created the demo ERP database %1: %2 labels in stock, %3 shipped (seed %4, %5 s)
</source>
        <translation>Creada la base de datos de demostración del ERP %1: %2 etiquetas en existencias, %3 expedidas (semilla %4, %5 s)
</translation>
    </message>
    <message>
        <source>usage: est04 COMMAND [ARGUMENTS]
       est04 --version

commands:
</source>
        <translation>uso: est04 COMANDO [ARGUMENTOS]
     est04 --version

comandos:
</translation>
    </message>
    <message>
        <source>
files written (--out, and the FILE of init-db and demo-db):
  written under a temporary name beside the file (FILE.part-...) and given its name only once
  complete; a run that fails or is interrupted (Ctrl+C, Ctrl+\, SIGTERM, SIGHUP) leaves what
  was there and removes its temporary; only a run killed outright (SIGKILL) can leave that
  temporary behind. A name too long for a temporary beside it gets a shortened one.
  Refused, leaving them untouched: the --db file itself (under any name or link), a folder,
  device, FIFO or socket, a read-only file, a folder that does not exist. A symbolic link is
  written through: the file it leads to is replaced, the link stays. A new or replaced file
  gets the mode the umask gives (0666 less the umask). init-db and demo-db never replace a file.
</source>
        <translation>
archivos escritos (--out, y el ARCHIVO de init-db y demo-db):
  se escriben con un nombre temporal junto al archivo (ARCHIVO.part-...) y reciben su nombre solo
  cuando están completos; una ejecución que falla o se interrumpe (Ctrl+C, Ctrl+\, SIGTERM,
  SIGHUP) deja lo que había y borra su temporal; solo una ejecución terminada a la fuerza (SIGKILL)
  puede dejar ese temporal. Un nombre demasiado largo para un temporal a su lado recibe uno
  acortado.
  Rechazados, sin tocarlos: el propio archivo de --db (con cualquier nombre o enlace), una carpeta,
  dispositivo, FIFO o socket, un archivo de solo lectura, una carpeta que no existe. Un enlace
  simbólico se sigue: se reemplaza el archivo al que lleva y el enlace se queda. Un archivo nuevo o
  reemplazado recibe el modo que da la umask (0666 menos la umask). init-db y demo-db nunca
  reemplazan un archivo.
</translation>
    </message>
    <message>
        <source>Created the ERP objects in %1
</source>
        <translation>Creados los objetos del ERP en %1
</translation>
    </message>
    <message>
        <source>Created the empty ERP database %1
</source>
        <translation>Creada la base de datos del ERP vacía %1
</translation>
    </message>
    <message>
        <source>LIST</source>
        <translation>LISTA</translation>
    </message>
    <message>
        <source>CODIGO_LINHA</source>
        <translation>CODIGO_LINEA</translation>
    </message>
    <message>
        <source>CODIGO_PRODUTO</source>
        <translation>CODIGO_PRODUCTO</translation>
    </message>
    <message>
        <source>no command given; &quot;est04 help&quot; lists them</source>
        <translation>no se dio ningún comando; &quot;est04 help&quot; los lista</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;; &quot;est04 help&quot; lists them</source>
        <translation>comando desconocido &quot;%1&quot;; &quot;est04 help&quot; los lista</translation>
    </message>
    <message>
        <source>%1: %2
usage: est04 %1 %3</source>
        <translation>%1: %2
uso: est04 %1 %3</translation>
    </message>
    <message>
        <source>no company has the code %1 (--empresa-atual)</source>
        <translation>ninguna empresa tiene el código %1 (--empresa-atual)</translation>
    </message>
    <message>
        <source>no product has the code %1</source>
        <translation>ningún producto tiene el código %1</translation>
    </message>
    <message>
        <source>no product of the line %1 has the code %2</source>
        <translation>ningún producto de la línea %1 tiene el código %2</translation>
    </message>
    <message>
        <source>Wrote the stock-age report to %1 (1 page)
</source>
        <translation>Informe de antigüedad de existencias escrito en %1 (1 página)
</translation>
    </message>
    <message>
        <source>Wrote the stock-age report to %1 (%2 pages)
</source>
        <translation>Informe de antigüedad de existencias escrito en %1 (%2 páginas)
</translation>
    </message>
    <message>
        <source>--tipos takes a comma list of one or more of tendal, desossa, miudos, subproduto, not &quot;%1&quot;</source>
        <translation>--tipos acepta una lista separada por comas de uno o más de tendal, desossa, miudos, subproduto, no &quot;%1&quot;</translation>
    </message>
    <message>
        <source>--faixa, --vencidas and --a-vencer each choose which labels to list: give one of them at most</source>
        <translation>--faixa, --vencidas y --a-vencer eligen cada una las etiquetas a listar: indique como máximo una de ellas</translation>
    </message>
    <message>
        <source>--produto takes a product code or 0, not &quot;%1&quot;</source>
        <translation>--produto acepta un código de producto o 0, no &quot;%1&quot;</translation>
    </message>
    <message>
        <source>--db FILE is missing</source>
        <translation>falta --db ARCHIVO</translation>
    </message>
    <message>
        <source>--db needs a file name or a server URI</source>
        <translation>--db necesita un nombre de archivo o una URI de servidor</translation>
    </message>
    <message>
        <source>--modo takes idade or validade, not &quot;%1&quot;</source>
        <translation>--modo acepta idade o validade, no &quot;%1&quot;</translation>
    </message>
    <message>
        <source>--out FILE is missing</source>
        <translation>falta --out ARCHIVO</translation>
    </message>
    <message>
        <source>no product line has the code %1</source>
        <translation>ninguna línea de producto tiene el código %1</translation>
    </message>
    <message>
        <source>%1 is up to date (objects version %2)
</source>
        <translation>%1 está al día (versión de los objetos %2)
</translation>
    </message>
    <message>
        <source>Upgraded %1 from objects version %2 to %3
</source>
        <translation>%1 actualizado de la versión de los objetos %2 a la %3
</translation>
    </message>
    <message>
        <source>Wrote the stock-age rows to %1
</source>
        <translation>Filas del informe de antigüedad de existencias escritas en %1
</translation>
    </message>
    <message>
        <source>Creates FILE as an empty ERP database holding every object the module uses; or makes those
objects in the PostgreSQL database the connection string names (created by the server&apos;s
administrator; the password belongs in ~/.pgpass).</source>
        <translation>Crea ARCHIVO como una base de datos del ERP vacía, con todos los objetos que usa el módulo; o crea
esos objetos en la base de datos PostgreSQL que indica la cadena de conexión (creada por el
administrador del servidor; la contraseña va en ~/.pgpass).</translation>
    </message>
    <message>
        <source>Creates FILE as an ERP database with invented demo data: N labels in stock (default 3000),
N shipped labels in the history (default four times the stock), random seed S (default 1).</source>
        <translation>Crea ARCHIVO como una base de datos del ERP con datos de demostración inventados: N etiquetas en
existencias (por defecto 3000), N etiquetas expedidas en el historial (por defecto cuatro veces
las existencias), semilla aleatoria S (por defecto 1).</translation>
    </message>
    <message>
        <source>Brings the module&apos;s objects in the database up to this version&apos;s, keeping every row, in one
transaction: one line per step, nothing changed when a step fails. Run it once per database
after installing a new version (on a server, as the login that owns the objects); a database
that is up to date is left as it is.</source>
        <translation>Actualiza los objetos del módulo en la base de datos a los de esta versión, conservando todas las
filas, en una transacción: una línea por paso, nada cambia cuando un paso falla. Ejecútelo una vez
por base de datos después de instalar una versión nueva (en un servidor, con el usuario dueño de
los objetos); una base de datos al día queda como está.</translation>
    </message>
    <message>
        <source>Writes the stock-age report&apos;s rows as CSV, run as the report window runs it. Defaults: every
company, warehouse, line and product, 5 days to expire, --tipos tendal,desossa,miudos,subproduto,
expired labels listed, mode idade. The brackets come from the bracket table, which gets the
default brackets when it is empty.</source>
        <translation>Escribe las filas del informe de antigüedad de existencias como CSV, ejecutado como lo ejecuta la
ventana del informe. Por defecto: todas las empresas, almacenes, líneas y productos, 5 días para
vencer, --tipos tendal,desossa,miudos,subproduto, etiquetas vencidas listadas, modo idade. Las
franjas vienen de la tabla de franjas, que recibe las franjas por defecto cuando está vacía.</translation>
    </message>
    <message>
        <source>Lists the commands.</source>
        <translation>Lista los comandos.</translation>
    </message>
    <message>
        <source>--modo takes idade, validade or etiquetas, not &quot;%1&quot;</source>
        <translation>--modo acepta idade, validade o etiquetas, no &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Writes the labels to ship first as CSV, one row per box in stock: those the report&apos;s filters
select that expire within --dias-vencer days (expired ones too, unless --sem-vencidas), by
warehouse, line, product, expiry date, production date and label. Same filters and defaults
as rows; a label without an expiry date is never listed. Instead, exactly the labels the
report counts in one of its figures: --faixa K those in bracket K (1 to 6) of the mode --modo,
--vencidas its expired ones, --a-vencer those within --dias-vencer days.</source>
        <translation>Escribe como CSV las etiquetas que expedir primero, una fila por caja en existencias: las que los
filtros del informe seleccionan y vencen en --dias-vencer días o menos (también las vencidas, salvo
con --sem-vencidas), por almacén, línea, producto, fecha de vencimiento, fecha de producción y
etiqueta. Mismos filtros y valores por defecto que rows; nunca se lista una etiqueta sin fecha de
vencimiento. En su lugar, exactamente las etiquetas que el informe cuenta en una de sus cifras:
--faixa K las de la franja K (1 a 6) del modo --modo, --vencidas las vencidas, --a-vencer las que vencen
en --dias-vencer días o menos.</translation>
    </message>
    <message>
        <source>--grafico adds the stock-age report&apos;s chart page; the label list (--modo etiquetas) has none</source>
        <translation>--grafico añade la página de gráfico del informe de antigüedad de existencias; la lista de etiquetas (--modo etiquetas) no tiene ninguna</translation>
    </message>
    <message>
        <source>Wrote the label list to %1 (1 page)
</source>
        <translation>Lista de etiquetas escrita en %1 (1 página)
</translation>
    </message>
    <message>
        <source>Wrote the label list to %1 (%2 pages)
</source>
        <translation>Lista de etiquetas escrita en %1 (%2 páginas)
</translation>
    </message>
    <message>
        <source>--grafico adds the stock-age report&apos;s chart sheets; the label list (--modo etiquetas) has none</source>
        <translation>--grafico añade las hojas de gráfico del informe de antigüedad de existencias; la lista de etiquetas (--modo etiquetas) no tiene ninguna</translation>
    </message>
    <message>
        <source>Wrote the label list&apos;s rows to %1
</source>
        <translation>Filas de la lista de etiquetas escritas en %1
</translation>
    </message>
    <message>
        <source>Writes the printed stock-age report to FILE.pdf, laid out as the report window prints it: the
same filters and defaults as rows. The header shows the product with its description (a code
that names no product, in the line when one is given, is refused) and the logo of the current
company N (default 1). --grafico adds a chart page after the summary, as the window&apos;s check box
&quot;Imprimir gráfico&quot; does: the totals, expired and about-to-expire figures, the average days and
the kilograms per bracket by product line. --modo etiquetas writes the printed label list
instead, as the window&apos;s option &quot;Etiquetas por Vencimento&quot; prints it: the labels that labels
lists, by warehouse and product, with their totals (no --grafico). The file is replaced only
once it is complete.</source>
        <translation>Escribe el informe impreso de antigüedad de existencias en ARCHIVO.pdf, con el diseño con que lo
imprime la ventana del informe: los mismos filtros y valores por defecto que rows. La cabecera
muestra el producto con su descripción (se rechaza un código que no indica ningún producto, en la
línea cuando se da una) y el logotipo de la empresa actual N (por defecto 1). --grafico añade una
página de gráfico tras el resumen, como la casilla &quot;Imprimir gráfico&quot; de la ventana: los totales,
las cifras de vencidas y por vencer, la media de días y los kilos por franja y línea de producto.
--modo etiquetas escribe en su lugar la lista de etiquetas impresa, como la imprime la opción
&quot;Etiquetas por Vencimento&quot; de la ventana: las etiquetas que lista labels, por almacén y producto,
con sus totales (sin --grafico). El archivo solo se reemplaza cuando está completo.</translation>
    </message>
    <message>
        <source>Writes the stock-age report&apos;s rows to FILE.xlsx as the report windows export a query: the sheet
&quot;Relatório&quot; with the column names and the rows, then an empty sheet. --grafico adds the sheet
&quot;Quilos por Faixa&quot; (the kilograms per bracket and product line, with totals) and the chart
sheet &quot;Gráfico&quot; drawn from it: a column per bracket stacked by line, as the chart page.
--modo etiquetas writes the rows that labels writes instead, with its columns (no --grafico).
Same filters and defaults as rows; the file is replaced only once it is complete.</source>
        <translation>Escribe las filas del informe de antigüedad de existencias en ARCHIVO.xlsx como las ventanas de
informe exportan una consulta: la hoja &quot;Relatório&quot; con los nombres de las columnas y las filas,
después una hoja vacía. --grafico añade la hoja &quot;Quilos por Faixa&quot; (los kilos por franja y línea
de producto, con totales) y la hoja de gráfico &quot;Gráfico&quot; hecha a partir de ella: una columna por
franja apilada por línea, como la página de gráfico. --modo etiquetas escribe en su lugar las
filas que escribe labels, con sus columnas (sin --grafico). Mismos filtros y valores por defecto
que rows; el archivo solo se reemplaza cuando está completo.</translation>
    </message>
    <message>
        <source>Cannot write %1: a sheet holds %2 rows (%3 under the title row) and the label list selects %4 labels; narrow it with --dias-vencer, --almoxarifado, --linha, --produto, --tipos or --sem-vencidas, or write it as CSV with &quot;est04 labels&quot;. Nothing was written.</source>
        <translation>No se puede escribir %1: una hoja admite %2 filas (%3 bajo la fila de títulos) y la lista de etiquetas selecciona %4 etiquetas; restrínjala con --dias-vencer, --almoxarifado, --linha, --produto, --tipos o --sem-vencidas, o escríbala como CSV con &quot;est04 labels&quot;. No se escribió nada.</translation>
    </message>
    <message>
        <source>Cannot write %1: a sheet holds %2 rows (%3 under the title row) and the report selects %4 rows, one per product; narrow it with --empresa, --almoxarifado, --linha, --produto or --tipos, or write it as CSV with &quot;est04 rows&quot;. Nothing was written.</source>
        <translation>No se puede escribir %1: una hoja admite %2 filas (%3 bajo la fila de títulos) y el informe selecciona %4 filas, una por producto; restrínjalo con --empresa, --almoxarifado, --linha, --produto o --tipos, o escríbalo como CSV con &quot;est04 rows&quot;. No se escribió nada.</translation>
    </message>
    <message>
        <source>%1 (this line could not be written to standard output: %2; what it reports was done)</source>
        <translation>%1 (esta línea no se pudo escribir en la salida estándar: %2; lo que informa se hizo)</translation>
    </message>
</context>
<context>
    <name>platform</name>
    <message>
        <source>Cannot write &quot;%1&quot;: %2; it was left untouched.</source>
        <translation>No se puede escribir &quot;%1&quot;: %2; se dejó intacto.</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>es una carpeta</translation>
    </message>
    <message>
        <source>it is a device, not a regular file</source>
        <translation>es un dispositivo, no un archivo normal</translation>
    </message>
    <message>
        <source>it is a FIFO, not a regular file</source>
        <translation>es un FIFO, no un archivo normal</translation>
    </message>
    <message>
        <source>it is a socket, not a regular file</source>
        <translation>es un socket, no un archivo normal</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>no es un archivo normal</translation>
    </message>
    <message>
        <source>No file name given.</source>
        <translation>No se dio ningún nombre de archivo.</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: the folder of %1 does not exist.</source>
        <translation>No se puede escribir &quot;%1&quot;: la carpeta de %1 no existe.</translation>
    </message>
    <message>
        <source>it already exists</source>
        <translation>ya existe</translation>
    </message>
    <message>
        <source>it is a symbolic link that leads to no file</source>
        <translation>es un enlace simbólico que no lleva a ningún archivo</translation>
    </message>
    <message>
        <source>it is read-only</source>
        <translation>es de solo lectura</translation>
    </message>
    <message>
        <source>it is the database being read (%1)</source>
        <translation>es la base de datos que se está leyendo (%1)</translation>
    </message>
    <message>
        <source>cannot create a file beside it</source>
        <translation>no se puede crear un archivo a su lado</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: only one file beside it is removed with it.</source>
        <translation>No se puede escribir &quot;%1&quot;: solo se borra un archivo a su lado junto con él.</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: %2: %3; what was there was left as it was.</source>
        <translation>No se puede escribir &quot;%1&quot;: %2: %3; lo que había quedó como estaba.</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: it was already completed.</source>
        <translation>No se puede escribir &quot;%1&quot;: ya se completó.</translation>
    </message>
    <message>
        <source>writing failed</source>
        <translation>la escritura falló</translation>
    </message>
    <message>
        <source>reading it back failed</source>
        <translation>la relectura falló</translation>
    </message>
    <message>
        <source>writing to disk failed</source>
        <translation>la escritura en el disco falló</translation>
    </message>
    <message>
        <source>closing failed</source>
        <translation>el cierre falló</translation>
    </message>
    <message>
        <source>renaming it failed</source>
        <translation>el cambio de nombre falló</translation>
    </message>
    <message>
        <source>it appeared while the new file was being written</source>
        <translation>apareció mientras se escribía el archivo nuevo</translation>
    </message>
    <message>
        <source>naming it failed</source>
        <translation>darle el nombre falló</translation>
    </message>
    <message>
        <source>a group is written &quot;[name]&quot;</source>
        <translation>un grupo se escribe &quot;[nombre]&quot;</translation>
    </message>
    <message>
        <source>a setting needs a name before &quot;=&quot;</source>
        <translation>un ajuste necesita un nombre antes de &quot;=&quot;</translation>
    </message>
    <message>
        <source>a setting is written &quot;name=value&quot;; a comment begins with &quot;#&quot;</source>
        <translation>un ajuste se escribe &quot;nombre=valor&quot;; un comentario empieza por &quot;#&quot;</translation>
    </message>
    <message>
        <source>nothing may follow the closing quote of a value</source>
        <translation>nada puede seguir a las comillas que cierran un valor</translation>
    </message>
    <message>
        <source>the value&apos;s quote is not closed</source>
        <translation>las comillas del valor no están cerradas</translation>
    </message>
    <message>
        <source>The settings file &quot;%1&quot; has a line it cannot read, line %2: &quot;%3&quot; (%4). Correct or remove that line; nothing was changed.</source>
        <translation>El archivo de configuración &quot;%1&quot; tiene una línea que no se puede leer, línea %2: &quot;%3&quot; (%4). Corrija o quite esa línea; no se cambió nada.</translation>
    </message>
    <message>
        <source>%1, line %2</source>
        <translation>%1, línea %2</translation>
    </message>
    <message>
        <source>Cannot write the settings file &quot;%1&quot;: its folder cannot be made.</source>
        <translation>No se puede escribir el archivo de configuración &quot;%1&quot;: no se puede crear su carpeta.</translation>
    </message>
    <message>
        <source>Cannot lock the settings file &quot;%1&quot;: %2.</source>
        <translation>No se puede bloquear el archivo de configuración &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <source>cannot create a folder beside it</source>
        <translation>no se puede crear una carpeta a su lado</translation>
    </message>
    <message>
        <source>Cannot read the settings file &quot;%1&quot;: %2; nothing was changed.</source>
        <translation>No se puede leer el archivo de configuración &quot;%1&quot;: %2; no se cambió nada.</translation>
    </message>
    <message>
        <source>it is a symbolic link to &quot;%1&quot;, which does not exist</source>
        <translation>es un enlace simbólico a &quot;%1&quot;, que no existe</translation>
    </message>
    <message>
        <source>it is a symbolic link to &quot;%1&quot;: %2</source>
        <translation>es un enlace simbólico a &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>it holds more than %1 bytes, more than any settings file</source>
        <translation>tiene más de %1 bytes, más que cualquier archivo de configuración</translation>
    </message>
    <message>
        <source>it is written in %1; save it as UTF-8</source>
        <translation>está escrito en %1; guárdelo como UTF-8</translation>
    </message>
    <message>
        <source>it holds a NUL byte (byte %1): it is no text file, or is written in UTF-16 without a byte order mark; save it as UTF-8</source>
        <translation>tiene un byte NUL (byte %1): no es un archivo de texto, o está escrito en UTF-16 sin marca de orden de bytes; guárdelo como UTF-8</translation>
    </message>
</context>
<context>
    <name>stock_age</name>
    <message>
        <source>Cannot write the rows: %1</source>
        <translation>No se pueden escribir las filas: %1</translation>
    </message>
    <message>
        <source>Another database component holds the alias Data_Base</source>
        <translation>Otro componente de base de datos tiene el alias Data_Base</translation>
    </message>
</context>
</TS>
