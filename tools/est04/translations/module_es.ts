<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>framework</name>
    <message>
        <source>A consulta tem %1 campos; a exportação pede %2 colunas.</source>
        <translation>La consulta tiene %1 campos; la exportación pide %2 columnas.</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo %1: %2</source>
        <translation>No se puede escribir el archivo %1: %2</translation>
    </message>
    <message>
        <source>o arquivo está incompleto</source>
        <translation>el archivo está incompleto</translation>
    </message>
    <message>
        <source>o índice do arquivo está incompleto</source>
        <translation>el índice del archivo está incompleto</translation>
    </message>
    <message>
        <source>a parte %1 está incompleta</source>
        <translation>la parte %1 está incompleta</translation>
    </message>
    <message>
        <source>a parte %1 está danificada</source>
        <translation>la parte %1 está dañada</translation>
    </message>
    <message>
        <source>falta a parte xl/workbook.xml</source>
        <translation>falta la parte xl/workbook.xml</translation>
    </message>
    <message>
        <source>o gravador de planilhas não foi iniciado</source>
        <translation>el escritor de hojas de cálculo no se inició</translation>
    </message>
    <message>
        <source>a planilha &quot;%1&quot; não pôde ser criada</source>
        <translation>no se pudo crear la hoja &quot;%1&quot;</translation>
    </message>
    <message>
        <source>o gráfico &quot;%1&quot; não pôde ser criado</source>
        <translation>no se pudo crear el gráfico &quot;%1&quot;</translation>
    </message>
    <message>
        <source>gráfico</source>
        <translation>gráfico</translation>
    </message>
    <message>
        <source>número</source>
        <translation>número</translation>
    </message>
    <message>
        <source>data</source>
        <translation>fecha</translation>
    </message>
    <message>
        <source>texto</source>
        <translation>texto</translation>
    </message>
    <message>
        <source>coluna</source>
        <translation>columna</translation>
    </message>
    <message>
        <source>a planilha já foi gravada</source>
        <translation>el libro ya se escribió</translation>
    </message>
    <message>
        <source>A consulta não tem o campo %1.</source>
        <translation>La consulta no tiene el campo %1.</translation>
    </message>
    <message>
        <source>uma planilha comporta %1 linhas (%2 sob a linha de títulos) e a consulta tem %3 registros; restrinja a seleção</source>
        <translation>una hoja admite %1 filas (%2 bajo la fila de títulos) y la consulta tiene %3 registros; restrinja la selección</translation>
    </message>
    <message>
        <source>o disco está cheio</source>
        <translation>el disco está lleno</translation>
    </message>
    <message>
        <source>a cota de disco do usuário se esgotou</source>
        <translation>la cuota de disco del usuario se agotó</translation>
    </message>
    <message>
        <source>o arquivo passou do tamanho máximo que este processo pode gravar</source>
        <translation>el archivo superó el tamaño máximo que este proceso puede escribir</translation>
    </message>
    <message>
        <source>não é permitido gravar na pasta do arquivo</source>
        <translation>no se permite escribir en la carpeta del archivo</translation>
    </message>
    <message>
        <source>a gravação falhou</source>
        <translation>la escritura falló</translation>
    </message>
    <message>
        <source>faltou memória</source>
        <translation>faltó memoria</translation>
    </message>
    <message>
        <source>a célula fica fora das linhas e colunas de uma planilha</source>
        <translation>la celda queda fuera de las filas y columnas de una hoja</translation>
    </message>
    <message>
        <source>um texto passa de 32.767 caracteres, o máximo de uma célula</source>
        <translation>un texto supera los 32.767 caracteres, el máximo de una celda</translation>
    </message>
    <message>
        <source>o gravador de planilhas falhou (%1)</source>
        <translation>el escritor de hojas de cálculo falló (%1)</translation>
    </message>
</context>
<context>
    <name>report</name>
    <message>
        <source>O relatório não tem a página %1</source>
        <translation>El informe no tiene la página %1</translation>
    </message>
    <message>
        <source>O relatório não tem páginas entre %1 e %2</source>
        <translation>El informe no tiene páginas entre %1 y %2</translation>
    </message>
    <message>
        <source>Não foi possível iniciar a impressão</source>
        <translation>No se puede iniciar la impresión</translation>
    </message>
    <message>
        <source>A impressão foi interrompida</source>
        <translation>La impresión se interrumpió</translation>
    </message>
    <message>
        <source>A impressão não terminou</source>
        <translation>La impresión no terminó</translation>
    </message>
    <message>
        <source>Não foi possível gravar o arquivo %1</source>
        <translation>No se puede escribir el archivo %1</translation>
    </message>
</context>
</TS>
