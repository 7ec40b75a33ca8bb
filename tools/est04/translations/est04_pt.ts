<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>db</name>
    <message>
        <source>process %1</source>
        <translation>processo %1</translation>
    </message>
    <message>
        <source>, user %1</source>
        <translation>, usuário %1</translation>
    </message>
    <message>
        <source>, application %1</source>
        <translation>, aplicação %1</translation>
    </message>
    <message>
        <source>ORA-03114: not connected to the database server (the connection was given up after the server stopped answering)</source>
        <translation>ORA-03114: sem conexão com o servidor do banco de dados (a conexão foi abandonada depois que o servidor deixou de responder)</translation>
    </message>
    <message>
        <source>the wait is set by %1 or by %2 in the configuration file.</source>
        <translation>a espera é definida por %1 ou por %2 no arquivo de configuração.</translation>
    </message>
    <message>
        <source>ORA-00054: resource busy: the statement waited %1 s for a lock%2 held by another session of the database server (%3), so it was cancelled. Try again once that session has ended its work; %4</source>
        <translation>ORA-00054: recurso ocupado: o comando esperou %1 s por um bloqueio%2 mantido por outra sessão do servidor do banco de dados (%3), por isso foi cancelado. Tente novamente quando essa sessão terminar o seu trabalho; %4</translation>
    </message>
    <message>
        <source> on %1</source>
        <translation> em %1</translation>
    </message>
    <message>
        <source>The database server did not answer within %1 s, so the statement was cancelled after %2 s. Check the server and the network; %3</source>
        <translation>O servidor do banco de dados não respondeu em %1 s, por isso o comando foi cancelado após %2 s. Verifique o servidor e a rede; %3</translation>
    </message>
    <message>
        <source>ORA-00054: another desk holds the database for writing; try again in a moment (%1)</source>
        <translation>ORA-00054: outro posto está gravando no banco de dados; tente novamente em instantes (%1)</translation>
    </message>
    <message>
        <source>%1 must be a whole number of seconds from 2 to %2; it holds &quot;%3&quot;.</source>
        <translation>%1 deve ser um número inteiro de segundos de 2 a %2; contém &quot;%3&quot;.</translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <translation>%1 em %2</translation>
    </message>
    <message>
        <source>The connection string %1 holds a password, which every user of this computer could read (in the list of processes too); it was not used. Leave the password out of the connection string and put it in ~/.pgpass (or the file PGPASSFILE names) or in the environment variable PGPASSWORD.</source>
        <translation>A string de conexão %1 contém uma senha, que todo usuário deste computador poderia ler (também na lista de processos); ela não foi usada. Tire a senha da string de conexão e coloque-a em ~/.pgpass (ou no arquivo que PGPASSFILE indica) ou na variável de ambiente PGPASSWORD.</translation>
    </message>
    <message>
        <source>Cannot reach the database server: out of memory</source>
        <translation>Não foi possível chegar ao servidor do banco de dados: memória esgotada</translation>
    </message>
    <message>
        <source>the server did not answer within %1 s (given up after %2 s: %3)</source>
        <translation>o servidor não respondeu em %1 s (abandonado após %2 s: %3)</translation>
    </message>
    <message>
        <source>Cannot connect to the database server %1: %2</source>
        <translation>Não foi possível conectar ao servidor do banco de dados %1: %2</translation>
    </message>
    <message>
        <source>Cannot open the database %1: permission denied to enter the folder %2</source>
        <translation>Não foi possível abrir o banco de dados %1: sem permissão para entrar na pasta %2</translation>
    </message>
    <message>
        <source>Database file not found: %1</source>
        <translation>Arquivo do banco de dados não encontrado: %1</translation>
    </message>
    <message>
        <source>Cannot open the database %1: %2%3</source>
        <translation>Não foi possível abrir o banco de dados %1: %2%3</translation>
    </message>
    <message>
        <source>Cannot open the database %1: %2</source>
        <translation>Não foi possível abrir o banco de dados %1: %2</translation>
    </message>
    <message>
        <source>%1 (database file %2%3)</source>
        <translation>%1 (arquivo do banco de dados %2%3)</translation>
    </message>
    <message>
        <source>%1 (database file %2, on the same disk as the temporary folder %3): free room on that disk</source>
        <translation>%1 (arquivo do banco de dados %2, no mesmo disco que a pasta temporária %3): libere espaço nesse disco</translation>
    </message>
    <message>
        <source>%1: the temporary folder %2 is full, where the engine writes what does not fit in memory (SQLITE_TMPDIR, else TMPDIR, else /var/tmp); free room there, or set SQLITE_TMPDIR to a folder with room. The database file %3 is on another disk, which has room</source>
        <translation>%1: a pasta temporária %2 está cheia, onde o motor grava o que não cabe na memória (SQLITE_TMPDIR, senão TMPDIR, senão /var/tmp); libere espaço nela ou aponte SQLITE_TMPDIR para uma pasta com espaço. O arquivo do banco de dados %3 está em outro disco, que tem espaço</translation>
    </message>
    <message>
        <source>%1 (database file %2): free room on its disk</source>
        <translation>%1 (arquivo do banco de dados %2): libere espaço no disco dele</translation>
    </message>
    <message>
        <source>this user may not write in its folder, where the engine keeps its journal while it writes: have the folder made writable for you, or run as the owner of the file</source>
        <translation>este usuário não pode gravar na pasta dele, onde o motor mantém o seu diário enquanto grava: peça que a pasta seja liberada para gravação para você, ou execute como o dono do arquivo</translation>
    </message>
    <message>
        <source>this user may not write it: have it made writable for you, or run as its owner</source>
        <translation>este usuário não pode gravá-lo: peça que seja liberado para gravação para você, ou execute como o dono dele</translation>
    </message>
    <message>
        <source>%1 (database file %2): another program or desk held it while writing for longer than this run waits (5 s); run again once it is done, or end it (a report window, est04 or another tool that has the file open)</source>
        <translation>%1 (arquivo do banco de dados %2): outro programa ou posto o manteve ocupado gravando por mais tempo do que esta execução espera (5 s); execute de novo quando ele terminar, ou encerre-o (uma janela de relatório, o est04 ou outra ferramenta com o arquivo aberto)</translation>
    </message>
</context>
<context>
    <name>erpdb</name>
    <message>
        <source>No database file given.</source>
        <translation>Nenhum arquivo de banco de dados foi dado.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; already exists; a new database is only made where no file exists, so it was left untouched.</source>
        <translation>&quot;%1&quot; já existe; um banco de dados novo só é criado onde não existe arquivo, por isso ele ficou intocado.</translation>
    </message>
    <message>
        <source>The database role password must not be empty.</source>
        <translation>A senha do papel do banco de dados não pode ser vazia.</translation>
    </message>
    <message>
        <source>The numbers of demo labels must not be negative.</source>
        <translation>Os números de etiquetas de demonstração não podem ser negativos.</translation>
    </message>
    <message>
        <source>At most %1 demo labels can be made.</source>
        <translation>Podem ser criadas no máximo %1 etiquetas de demonstração.</translation>
    </message>
    <message>
        <source>records the version of the objects (table EST04_OBJECTS_VERSION)</source>
        <translation>registra a versão dos objetos (tabela EST04_OBJECTS_VERSION)</translation>
    </message>
    <message>
        <source>%1 was made by a newer version (%2); this EST04 knows up to %3</source>
        <translation>%1 vem de uma versão mais nova (%2); este EST04 conhece até a %3</translation>
    </message>
    <message>
        <source>this EST04 has no step from objects version %1</source>
        <translation>este EST04 não tem etapa a partir da versão dos objetos %1</translation>
    </message>
    <message>
        <source>upgrading %1 failed at the step %2 -&gt; %3 (%4): %5; the database was left as it was (objects version %6)</source>
        <translation>a atualização de %1 falhou na etapa %2 -&gt; %3 (%4): %5; o banco de dados ficou como estava (versão dos objetos %6)</translation>
    </message>
    <message>
        <source>%1 is not an ERP database (it has no %2 %3)</source>
        <translation>%1 não é um banco de dados do ERP (não tem a %2 %3)</translation>
    </message>
    <message>
        <source>FILE|postgresql://...</source>
        <translation>ARQUIVO|postgresql://...</translation>
    </message>
    <message>
        <source>The database</source>
        <translation>O banco de dados</translation>
    </message>
    <message>
        <source>The database %1 holds the ERP&apos;s schemas already, so it was left untouched.</source>
        <translation>O banco de dados %1 já tem os esquemas do ERP, por isso ficou intocado.</translation>
    </message>
    <message>
        <source> The ERP&apos;s objects were made on the server with a password nobody knows now: drop its schemas before running the command again.</source>
        <translation> Os objetos do ERP foram criados no servidor com uma senha que agora ninguém sabe: apague os seus esquemas antes de executar o comando de novo.</translation>
    </message>
    <message>
        <source>Cannot store the database role password in &quot;%1&quot;: %2</source>
        <translation>Não foi possível guardar a senha do papel do banco de dados em &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>table</source>
        <translation>tabela</translation>
    </message>
    <message>
        <source>view</source>
        <translation>visão</translation>
    </message>
    <message>
        <source>no row</source>
        <translation>nenhuma linha</translation>
    </message>
    <message>
        <source>%1 rows (%2)</source>
        <translation>%1 linhas (%2)</translation>
    </message>
    <message>
        <source>%1 (objects version %1 had no such table)</source>
        <translation>%1 (a versão %1 dos objetos não tinha essa tabela)</translation>
    </message>
    <message>
        <source>%1 was made by an older version of EST04 (objects version %2); run: %3</source>
        <translation>%1 vem de uma versão mais antiga do EST04 (versão dos objetos %2); execute: %3</translation>
    </message>
    <message>
        <source>%1 was made by an older version of EST04 (objects version %2) and cannot be upgraded here: this server takes no writes (a standby, or a database in read-only mode). Run &quot;%3&quot; against the primary server, as the owner of the module&apos;s objects; a standby follows it</source>
        <translation>%1 vem de uma versão mais antiga do EST04 (versão dos objetos %2) e não pode ser atualizado aqui: este servidor não aceita gravações (um standby, ou um banco de dados em modo somente leitura). Execute &quot;%3&quot; no servidor primário, como o dono dos objetos do módulo; um standby o acompanha</translation>
    </message>
    <message>
        <source>%1 was made by an older version of EST04 (objects version %2) and cannot be upgraded here: this user may not write the file or its folder. Have its owner or an administrator run &quot;%3&quot;, or make the file and its folder writable for you first</source>
        <translation>%1 vem de uma versão mais antiga do EST04 (versão dos objetos %2) e não pode ser atualizado aqui: este usuário não pode gravar o arquivo nem a sua pasta. Peça ao dono dele ou a um administrador que execute &quot;%3&quot;, ou torne antes o arquivo e a sua pasta graváveis para você</translation>
    </message>
    <message>
        <source>%1 is damaged: its table %2, which records the version of the module&apos;s objects, holds %3 instead of one version from %4 to %5. Restore the database from a backup; or, when only that table was changed and the objects are those of this EST04 (version %6), put its row back: %7</source>
        <translation>%1 está danificado: a sua tabela %2, que registra a versão dos objetos do módulo, tem %3 em vez de uma versão de %4 a %5. Restaure o banco de dados de uma cópia de segurança; ou, quando só essa tabela foi alterada e os objetos são os deste EST04 (versão %6), reponha a sua linha: %7</translation>
    </message>
    <message>
        <source>%1 cannot be upgraded by the login %2: run it as %3, the owner of the module&apos;s objects; nothing was changed</source>
        <translation>%1 não pode ser atualizado pelo login %2: execute como %3, o dono dos objetos do módulo; nada foi alterado</translation>
    </message>
    <message>
        <source>%1 cannot be upgraded by the login %2: the module&apos;s objects belong to several logins (%3), and an upgrade needs them all of one owner; nothing was changed</source>
        <translation>%1 não pode ser atualizado pelo login %2: os objetos do módulo pertencem a vários logins (%3), e uma atualização precisa de todos de um só dono; nada foi alterado</translation>
    </message>
</context>
<context>
    <name>est04</name>
    <message>
        <source>option --%1 is given more than once</source>
        <translation>a opção --%1 foi dada mais de uma vez</translation>
    </message>
    <message>
        <source>option --%1 takes no value</source>
        <translation>a opção --%1 não leva valor</translation>
    </message>
    <message>
        <source>option --%1 needs a value</source>
        <translation>a opção --%1 precisa de um valor</translation>
    </message>
    <message>
        <source>unknown option --%1</source>
        <translation>opção desconhecida --%1</translation>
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
        <translation>--%1 precisa de um número inteiro de %2 a %3, não &quot;%4&quot;</translation>
    </message>
    <message>
        <source>--%1 needs a whole number not below 0, not &quot;%2&quot;</source>
        <translation>--%1 precisa de um número inteiro não menor que 0, não &quot;%2&quot;</translation>
    </message>
    <message>
        <source>cannot write to standard output: %1</source>
        <translation>não foi possível escrever na saída padrão: %1</translation>
    </message>
    <message>
        <source>FILE</source>
        <translation>ARQUIVO</translation>
    </message>
    <message>
        <source>Created the demo ERP database %1: %2 labels in stock, %3 shipped (seed %4, %5 s)
</source>
        <translation>Criado o banco de dados de demonstração do ERP %1: %2 etiquetas em estoque, %3 expedidas (semente %4, %5 s)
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
arquivos gravados (--out, e o ARQUIVO de init-db e demo-db):
  gravados com um nome temporário ao lado do arquivo (ARQUIVO.part-...), só recebem o seu nome
  quando completos; uma execução que falha ou é interrompida (Ctrl+C, Ctrl+\, SIGTERM, SIGHUP)
  deixa o que havia e remove o seu temporário; só uma execução encerrada à força (SIGKILL) pode
  deixar esse temporário para trás. Um nome longo demais para um temporário ao lado dele recebe
  um encurtado.
  Recusados, sem serem tocados: o próprio arquivo de --db (por qualquer nome ou link), uma pasta,
  dispositivo, FIFO ou socket, um arquivo somente leitura, uma pasta que não existe. Um link
  simbólico é seguido: o arquivo a que ele leva é substituído, o link fica. Um arquivo novo ou
  substituído recebe o modo que a umask dá (0666 menos a umask). init-db e demo-db nunca
  substituem um arquivo.
</translation>
    </message>
    <message>
        <source>Created the ERP objects in %1
</source>
        <translation>Criados os objetos do ERP em %1
</translation>
    </message>
    <message>
        <source>Created the empty ERP database %1
</source>
        <translation>Criado o banco de dados do ERP vazio %1
</translation>
    </message>
    <message>
        <source>LIST</source>
        <translation>LISTA</translation>
    </message>
    <message>
        <source>CODIGO_LINHA</source>
        <translation>CODIGO_LINHA</translation>
    </message>
    <message>
        <source>CODIGO_PRODUTO</source>
        <translation>CODIGO_PRODUTO</translation>
    </message>
    <message>
        <source>no command given; &quot;est04 help&quot; lists them</source>
        <translation>nenhum comando dado; &quot;est04 help&quot; os lista</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;; &quot;est04 help&quot; lists them</source>
        <translation>comando desconhecido &quot;%1&quot;; &quot;est04 help&quot; os lista</translation>
    </message>
    <message>
        <source>%1: %2
usage: est04 %1 %3</source>
        <translation>%1: %2
uso: est04 %1 %3</translation>
    </message>
    <message>
        <source>no company has the code %1 (--empresa-atual)</source>
        <translation>nenhuma empresa tem o código %1 (--empresa-atual)</translation>
    </message>
    <message>
        <source>no product has the code %1</source>
        <translation>nenhum produto tem o código %1</translation>
    </message>
    <message>
        <source>no product of the line %1 has the code %2</source>
        <translation>nenhum produto da linha %1 tem o código %2</translation>
    </message>
    <message>
        <source>Wrote the stock-age report to %1 (1 page)
</source>
        <translation>Relatório de idade do estoque gravado em %1 (1 página)
</translation>
    </message>
    <message>
        <source>Wrote the stock-age report to %1 (%2 pages)
</source>
        <translation>Relatório de idade do estoque gravado em %1 (%2 páginas)
</translation>
    </message>
    <message>
        <source>--tipos takes a comma list of one or more of tendal, desossa, miudos, subproduto, not &quot;%1&quot;</source>
        <translation>--tipos recebe uma lista separada por vírgulas de um ou mais de tendal, desossa, miudos, subproduto, não &quot;%1&quot;</translation>
    </message>
    <message>
        <source>--faixa, --vencidas and --a-vencer each choose which labels to list: give one of them at most</source>
        <translation>--faixa, --vencidas e --a-vencer escolhem cada uma as etiquetas a listar: informe no máximo uma delas</translation>
    </message>
    <message>
        <source>--produto takes a product code or 0, not &quot;%1&quot;</source>
        <translation>--produto recebe um código de produto ou 0, não &quot;%1&quot;</translation>
    </message>
    <message>
        <source>--db FILE is missing</source>
        <translation>falta --db ARQUIVO</translation>
    </message>
    <message>
        <source>--db needs a file name or a server URI</source>
        <translation>--db precisa de um nome de arquivo ou de uma URI de servidor</translation>
    </message>
    <message>
        <source>--modo takes idade or validade, not &quot;%1&quot;</source>
        <translation>--modo recebe idade ou validade, não &quot;%1&quot;</translation>
    </message>
    <message>
        <source>--out FILE is missing</source>
        <translation>falta --out ARQUIVO</translation>
    </message>
    <message>
        <source>no product line has the code %1</source>
        <translation>nenhuma linha de produto tem o código %1</translation>
    </message>
    <message>
        <source>%1 is up to date (objects version %2)
</source>
        <translation>%1 está atualizado (versão dos objetos %2)
</translation>
    </message>
    <message>
        <source>Upgraded %1 from objects version %2 to %3
</source>
        <translation>%1 atualizado da versão dos objetos %2 para a %3
</translation>
    </message>
    <message>
        <source>Wrote the stock-age rows to %1
</source>
        <translation>Linhas do relatório de idade do estoque gravadas em %1
</translation>
    </message>
    <message>
        <source>Creates FILE as an empty ERP database holding every object the module uses; or makes those
objects in the PostgreSQL database the connection string names (created by the server&apos;s
administrator; the password belongs in ~/.pgpass).</source>
        <translation>Cria ARQUIVO como um banco de dados do ERP vazio, com todos os objetos que o módulo usa; ou cria
esses objetos no banco de dados PostgreSQL que a string de conexão indica (criado pelo
administrador do servidor; a senha fica em ~/.pgpass).</translation>
    </message>
    <message>
        <source>Creates FILE as an ERP database with invented demo data: N labels in stock (default 3000),
N shipped labels in the history (default four times the stock), random seed S (default 1).</source>
        <translation>Cria ARQUIVO como um banco de dados do ERP com dados de demonstração inventados: N etiquetas em
estoque (padrão 3000), N etiquetas expedidas no histórico (padrão quatro vezes o estoque),
semente aleatória S (padrão 1).</translation>
    </message>
    <message>
        <source>Brings the module&apos;s objects in the database up to this version&apos;s, keeping every row, in one
transaction: one line per step, nothing changed when a step fails. Run it once per database
after installing a new version (on a server, as the login that owns the objects); a database
that is up to date is left as it is.</source>
        <translation>Atualiza os objetos do módulo no banco de dados para os desta versão, mantendo todas as linhas,
em uma transação: uma linha por etapa, nada alterado quando uma etapa falha. Execute uma vez por
banco de dados depois de instalar uma versão nova (num servidor, com o login dono dos objetos);
um banco de dados já atualizado fica como está.</translation>
    </message>
    <message>
        <source>Writes the stock-age report&apos;s rows as CSV, run as the report window runs it. Defaults: every
company, warehouse, line and product, 5 days to expire, --tipos tendal,desossa,miudos,subproduto,
expired labels listed, mode idade. The brackets come from the bracket table, which gets the
default brackets when it is empty.</source>
        <translation>Escreve as linhas do relatório de idade do estoque como CSV, executado como a janela do relatório
o executa. Padrões: todas as empresas, almoxarifados, linhas e produtos, 5 dias para vencer,
--tipos tendal,desossa,miudos,subproduto, etiquetas vencidas listadas, modo idade. As faixas vêm
da tabela de faixas, que recebe as faixas padrão quando está vazia.</translation>
    </message>
    <message>
        <source>Lists the commands.</source>
        <translation>Lista os comandos.</translation>
    </message>
    <message>
        <source>--modo takes idade, validade or etiquetas, not &quot;%1&quot;</source>
        <translation>--modo recebe idade, validade ou etiquetas, não &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Writes the labels to ship first as CSV, one row per box in stock: those the report&apos;s filters
select that expire within --dias-vencer days (expired ones too, unless --sem-vencidas), by
warehouse, line, product, expiry date, production date and label. Same filters and defaults
as rows; a label without an expiry date is never listed. Instead, exactly the labels the
report counts in one of its figures: --faixa K those in bracket K (1 to 6) of the mode --modo,
--vencidas its expired ones, --a-vencer those within --dias-vencer days.</source>
        <translation>Escreve como CSV as etiquetas a expedir primeiro, uma linha por caixa em estoque: as que os filtros
do relatório selecionam e que vencem em até --dias-vencer dias (também as vencidas, salvo com
--sem-vencidas), por almoxarifado, linha, produto, data de validade, data de produção e etiqueta.
Mesmos filtros e padrões de rows; uma etiqueta sem data de validade nunca é listada. Em vez disso,
exatamente as etiquetas que o relatório conta em um de seus números: --faixa K as da faixa K (1 a 6)
do modo --modo, --vencidas as vencidas, --a-vencer as que vencem em até --dias-vencer dias.</translation>
    </message>
    <message>
        <source>--grafico adds the stock-age report&apos;s chart page; the label list (--modo etiquetas) has none</source>
        <translation>--grafico acrescenta a página de gráfico do relatório de idade do estoque; a lista de etiquetas (--modo etiquetas) não tem nenhuma</translation>
    </message>
    <message>
        <source>Wrote the label list to %1 (1 page)
</source>
        <translation>Lista de etiquetas gravada em %1 (1 página)
</translation>
    </message>
    <message>
        <source>Wrote the label list to %1 (%2 pages)
</source>
        <translation>Lista de etiquetas gravada em %1 (%2 páginas)
</translation>
    </message>
    <message>
        <source>--grafico adds the stock-age report&apos;s chart sheets; the label list (--modo etiquetas) has none</source>
        <translation>--grafico acrescenta as planilhas de gráfico do relatório de idade do estoque; a lista de etiquetas (--modo etiquetas) não tem nenhuma</translation>
    </message>
    <message>
        <source>Wrote the label list&apos;s rows to %1
</source>
        <translation>Linhas da lista de etiquetas gravadas em %1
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
        <translation>Grava o relatório impresso de idade do estoque em ARQUIVO.pdf, com o layout com que a janela do
relatório o imprime: os mesmos filtros e padrões de rows. O cabeçalho mostra o produto com a sua
descrição (um código que não indica nenhum produto, na linha quando uma é dada, é recusado) e o
logotipo da empresa atual N (padrão 1). --grafico acrescenta uma página de gráfico depois do
resumo, como faz a caixa &quot;Imprimir gráfico&quot; da janela: os totais, os números de vencidos e a
vencer, a média de dias e os quilos por faixa por linha de produto. --modo etiquetas grava em vez
disso a lista de etiquetas impressa, como a opção &quot;Etiquetas por Vencimento&quot; da janela a imprime:
as etiquetas que labels lista, por almoxarifado e produto, com os seus totais (sem --grafico). O
arquivo só é substituído quando está completo.</translation>
    </message>
    <message>
        <source>Writes the stock-age report&apos;s rows to FILE.xlsx as the report windows export a query: the sheet
&quot;Relatório&quot; with the column names and the rows, then an empty sheet. --grafico adds the sheet
&quot;Quilos por Faixa&quot; (the kilograms per bracket and product line, with totals) and the chart
sheet &quot;Gráfico&quot; drawn from it: a column per bracket stacked by line, as the chart page.
--modo etiquetas writes the rows that labels writes instead, with its columns (no --grafico).
Same filters and defaults as rows; the file is replaced only once it is complete.</source>
        <translation>Grava as linhas do relatório de idade do estoque em ARQUIVO.xlsx como as janelas de relatório
exportam uma consulta: a planilha &quot;Relatório&quot; com os nomes das colunas e as linhas, depois uma
planilha vazia. --grafico acrescenta a planilha &quot;Quilos por Faixa&quot; (os quilos por faixa e linha
de produto, com totais) e a planilha de gráfico &quot;Gráfico&quot; feita a partir dela: uma coluna por
faixa empilhada por linha, como a página de gráfico. --modo etiquetas grava em vez disso as
linhas que labels escreve, com as suas colunas (sem --grafico). Mesmos filtros e padrões de rows;
o arquivo só é substituído quando está completo.</translation>
    </message>
    <message>
        <source>Cannot write %1: a sheet holds %2 rows (%3 under the title row) and the label list selects %4 labels; narrow it with --dias-vencer, --almoxarifado, --linha, --produto, --tipos or --sem-vencidas, or write it as CSV with &quot;est04 labels&quot;. Nothing was written.</source>
        <translation>Não foi possível gravar %1: uma planilha comporta %2 linhas (%3 sob a linha de títulos) e a lista de etiquetas seleciona %4 etiquetas; restrinja-a com --dias-vencer, --almoxarifado, --linha, --produto, --tipos ou --sem-vencidas, ou grave-a como CSV com &quot;est04 labels&quot;. Nada foi gravado.</translation>
    </message>
    <message>
        <source>Cannot write %1: a sheet holds %2 rows (%3 under the title row) and the report selects %4 rows, one per product; narrow it with --empresa, --almoxarifado, --linha, --produto or --tipos, or write it as CSV with &quot;est04 rows&quot;. Nothing was written.</source>
        <translation>Não foi possível gravar %1: uma planilha comporta %2 linhas (%3 sob a linha de títulos) e o relatório seleciona %4 linhas, uma por produto; restrinja-o com --empresa, --almoxarifado, --linha, --produto ou --tipos, ou grave-o como CSV com &quot;est04 rows&quot;. Nada foi gravado.</translation>
    </message>
    <message>
        <source>%1 (this line could not be written to standard output: %2; what it reports was done)</source>
        <translation>%1 (esta linha não pôde ser escrita na saída padrão: %2; o que ela informa foi feito)</translation>
    </message>
</context>
<context>
    <name>platform</name>
    <message>
        <source>Cannot write &quot;%1&quot;: %2; it was left untouched.</source>
        <translation>Não foi possível gravar &quot;%1&quot;: %2; ele ficou intocado.</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>é uma pasta</translation>
    </message>
    <message>
        <source>it is a device, not a regular file</source>
        <translation>é um dispositivo, não um arquivo comum</translation>
    </message>
    <message>
        <source>it is a FIFO, not a regular file</source>
        <translation>é um FIFO, não um arquivo comum</translation>
    </message>
    <message>
        <source>it is a socket, not a regular file</source>
        <translation>é um socket, não um arquivo comum</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>não é um arquivo comum</translation>
    </message>
    <message>
        <source>No file name given.</source>
        <translation>Nenhum nome de arquivo foi dado.</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: the folder of %1 does not exist.</source>
        <translation>Não foi possível gravar &quot;%1&quot;: a pasta de %1 não existe.</translation>
    </message>
    <message>
        <source>it already exists</source>
        <translation>ele já existe</translation>
    </message>
    <message>
        <source>it is a symbolic link that leads to no file</source>
        <translation>é um link simbólico que não leva a nenhum arquivo</translation>
    </message>
    <message>
        <source>it is read-only</source>
        <translation>é somente leitura</translation>
    </message>
    <message>
        <source>it is the database being read (%1)</source>
        <translation>é o banco de dados sendo lido (%1)</translation>
    </message>
    <message>
        <source>cannot create a file beside it</source>
        <translation>não foi possível criar um arquivo ao lado dele</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: only one file beside it is removed with it.</source>
        <translation>Não foi possível gravar &quot;%1&quot;: só um arquivo ao lado dele é removido com ele.</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: %2: %3; what was there was left as it was.</source>
        <translation>Não foi possível gravar &quot;%1&quot;: %2: %3; o que havia ficou como estava.</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: it was already completed.</source>
        <translation>Não foi possível gravar &quot;%1&quot;: ele já foi concluído.</translation>
    </message>
    <message>
        <source>writing failed</source>
        <translation>a gravação falhou</translation>
    </message>
    <message>
        <source>reading it back failed</source>
        <translation>a releitura falhou</translation>
    </message>
    <message>
        <source>writing to disk failed</source>
        <translation>a gravação no disco falhou</translation>
    </message>
    <message>
        <source>closing failed</source>
        <translation>o fechamento falhou</translation>
    </message>
    <message>
        <source>renaming it failed</source>
        <translation>a renomeação falhou</translation>
    </message>
    <message>
        <source>it appeared while the new file was being written</source>
        <translation>ele apareceu enquanto o arquivo novo era gravado</translation>
    </message>
    <message>
        <source>naming it failed</source>
        <translation>dar-lhe o nome falhou</translation>
    </message>
    <message>
        <source>a group is written &quot;[name]&quot;</source>
        <translation>um grupo se escreve &quot;[nome]&quot;</translation>
    </message>
    <message>
        <source>a setting needs a name before &quot;=&quot;</source>
        <translation>uma configuração precisa de um nome antes de &quot;=&quot;</translation>
    </message>
    <message>
        <source>a setting is written &quot;name=value&quot;; a comment begins with &quot;#&quot;</source>
        <translation>uma configuração se escreve &quot;nome=valor&quot;; um comentário começa com &quot;#&quot;</translation>
    </message>
    <message>
        <source>nothing may follow the closing quote of a value</source>
        <translation>nada pode vir depois das aspas que fecham um valor</translation>
    </message>
    <message>
        <source>the value&apos;s quote is not closed</source>
        <translation>as aspas do valor não estão fechadas</translation>
    </message>
    <message>
        <source>The settings file &quot;%1&quot; has a line it cannot read, line %2: &quot;%3&quot; (%4). Correct or remove that line; nothing was changed.</source>
        <translation>O arquivo de configuração &quot;%1&quot; tem uma linha que não pode ser lida, linha %2: &quot;%3&quot; (%4). Corrija ou remova essa linha; nada foi alterado.</translation>
    </message>
    <message>
        <source>%1, line %2</source>
        <translation>%1, linha %2</translation>
    </message>
    <message>
        <source>Cannot write the settings file &quot;%1&quot;: its folder cannot be made.</source>
        <translation>Não foi possível gravar o arquivo de configuração &quot;%1&quot;: a sua pasta não pode ser criada.</translation>
    </message>
    <message>
        <source>Cannot lock the settings file &quot;%1&quot;: %2.</source>
        <translation>Não foi possível bloquear o arquivo de configuração &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <source>cannot create a folder beside it</source>
        <translation>não é possível criar uma pasta ao lado dele</translation>
    </message>
    <message>
        <source>Cannot read the settings file &quot;%1&quot;: %2; nothing was changed.</source>
        <translation>Não foi possível ler o arquivo de configuração &quot;%1&quot;: %2; nada foi alterado.</translation>
    </message>
    <message>
        <source>it is a symbolic link to &quot;%1&quot;, which does not exist</source>
        <translation>é um link simbólico para &quot;%1&quot;, que não existe</translation>
    </message>
    <message>
        <source>it is a symbolic link to &quot;%1&quot;: %2</source>
        <translation>é um link simbólico para &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>it holds more than %1 bytes, more than any settings file</source>
        <translation>tem mais de %1 bytes, mais do que qualquer arquivo de configuração</translation>
    </message>
    <message>
        <source>it is written in %1; save it as UTF-8</source>
        <translation>está escrito em %1; salve-o como UTF-8</translation>
    </message>
    <message>
        <source>it holds a NUL byte (byte %1): it is no text file, or is written in UTF-16 without a byte order mark; save it as UTF-8</source>
        <translation>tem um byte NUL (byte %1): não é um arquivo de texto, ou está escrito em UTF-16 sem marca de ordem de bytes; salve-o como UTF-8</translation>
    </message>
</context>
<context>
    <name>stock_age</name>
    <message>
        <source>Cannot write the rows: %1</source>
        <translation>Não foi possível escrever as linhas: %1</translation>
    </message>
    <message>
        <source>Another database component holds the alias Data_Base</source>
        <translation>Outro componente de banco de dados tem o alias Data_Base</translation>
    </message>
</context>
</TS>
