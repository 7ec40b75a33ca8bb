<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>framework</name>
    <message>
        <source>A consulta tem %1 campos; a exportação pede %2 colunas.</source>
        <translation>The query has %1 fields; the export asks for %2 columns.</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo %1: %2</source>
        <translation>Cannot write the file %1: %2</translation>
    </message>
    <message>
        <source>o arquivo está incompleto</source>
        <translation>the file is incomplete</translation>
    </message>
    <message>
        <source>o índice do arquivo está incompleto</source>
        <translation>the file&apos;s index is incomplete</translation>
    </message>
    <message>
        <source>a parte %1 está incompleta</source>
        <translation>the part %1 is incomplete</translation>
    </message>
    <message>
        <source>a parte %1 está danificada</source>
        <translation>the part %1 is damaged</translation>
    </message>
    <message>
        <source>falta a parte xl/workbook.xml</source>
        <translation>the part xl/workbook.xml is missing</translation>
    </message>
    <message>
        <source>o gravador de planilhas não foi iniciado</source>
        <translation>the workbook writer did not start</translation>
    </message>
    <message>
        <source>a planilha &quot;%1&quot; não pôde ser criada</source>
        <translation>the sheet &quot;%1&quot; could not be made</translation>
    </message>
    <message>
        <source>o gráfico &quot;%1&quot; não pôde ser criado</source>
        <translation>the chart &quot;%1&quot; could not be made</translation>
    </message>
    <message>
        <source>gráfico</source>
        <translation>chart</translation>
    </message>
    <message>
        <source>número</source>
        <translation>number</translation>
    </message>
    <message>
        <source>data</source>
        <translation>date</translation>
    </message>
    <message>
        <source>texto</source>
        <translation>text</translation>
    </message>
    <message>
        <source>coluna</source>
        <translation>column</translation>
    </message>
    <message>
        <source>a planilha já foi gravada</source>
        <translation>the workbook was written already</translation>
    </message>
    <message>
        <source>A consulta não tem o campo %1.</source>
        <translation>The query has no field %1.</translation>
    </message>
    <message>
        <source>uma planilha comporta %1 linhas (%2 sob a linha de títulos) e a consulta tem %3 registros; restrinja a seleção</source>
        <translation>a sheet holds %1 rows (%2 under the title row) and the query has %3 records; narrow the selection</translation>
    </message>
    <message>
        <source>o disco está cheio</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>a cota de disco do usuário se esgotou</source>
        <translation>the user's disk quota is used up</translation>
    </message>
    <message>
        <source>o arquivo passou do tamanho máximo que este processo pode gravar</source>
        <translation>the file passed the largest size this process may write</translation>
    </message>
    <message>
        <source>não é permitido gravar na pasta do arquivo</source>
        <translation>writing in the file's folder is not allowed</translation>
    </message>
    <message>
        <source>a gravação falhou</source>
        <translation>writing failed</translation>
    </message>
    <message>
        <source>faltou memória</source>
        <translation>memory ran out</translation>
    </message>
    <message>
        <source>a célula fica fora das linhas e colunas de uma planilha</source>
        <translation>the cell lies outside a sheet's rows and columns</translation>
    </message>
    <message>
        <source>um texto passa de 32.767 caracteres, o máximo de uma célula</source>
        <translation>a text is longer than 32,767 characters, a cell's most</translation>
    </message>
    <message>
        <source>o gravador de planilhas falhou (%1)</source>
        <translation>the workbook writer failed (%1)</translation>
    </message>
</context>
<context>
    <name>report</name>
    <message>
        <source>O relatório não tem a página %1</source>
        <translation>The report has no page %1</translation>
    </message>
    <message>
        <source>O relatório não tem páginas entre %1 e %2</source>
        <translation>The report has no pages between %1 and %2</translation>
    </message>
    <message>
        <source>Não foi possível iniciar a impressão</source>
        <translation>Cannot start printing</translation>
    </message>
    <message>
        <source>A impressão foi interrompida</source>
        <translation>Printing was interrupted</translation>
    </message>
    <message>
        <source>A impressão não terminou</source>
        <translation>Printing did not finish</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo %1</source>
        <translation>Cannot write the file %1</translation>
    </message>
</context>
</TS>
