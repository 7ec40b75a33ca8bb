-- The ERP objects the module relies on, without their schema prefixes.
-- DATE columns hold day numbers counted from 30 Dec 1899 00:00 local time (the fraction is the
-- time of day); flags are 0/1; codes are numbers except CODIGO_LINHA and CODIGO_PRODUTO.

-- The ERP's session table. The engine's driver gives each connection a temporary table of the
-- same name and columns, which statements find first: session rows stay with the connection
-- (host and module share it) and other desks never see them.
CREATE TABLE KORVO_SESSION (
  NAME    VARCHAR2(100) NOT NULL,
  C_VALUE VARCHAR2(4000),
  N_VALUE NUMBER
);

CREATE TABLE EMPRESA (
  CODIGO_EMPRESA NUMBER(4) NOT NULL PRIMARY KEY,
  RAZAO_SOCIAL   VARCHAR2(60) NOT NULL,
  LOGOTIPO       BLOB
);

-- The companies each database login may use (read by PERMISSAO_EMPRESA).
CREATE TABLE USUARIO_EMPRESA (
  USUARIO        VARCHAR2(30) NOT NULL,
  CODIGO_EMPRESA NUMBER(4) NOT NULL,
  PRIMARY KEY (USUARIO, CODIGO_EMPRESA)
);

CREATE TABLE ALMOXARIFADO (
  CODIGO_ALMOXARIFADO NUMBER(6) NOT NULL PRIMARY KEY,
  NOME                VARCHAR2(60) NOT NULL,
  CODIGO_EMPRESA      NUMBER(4) NOT NULL,
  ATIVO               NUMBER(1) DEFAULT 1 NOT NULL
);

CREATE TABLE LINHA (
  SEQUENCIAL_LINHA NUMBER(6) NOT NULL PRIMARY KEY,
  CODIGO_LINHA     VARCHAR2(10) NOT NULL UNIQUE,
  DESCRICAO        VARCHAR2(60) NOT NULL
);

CREATE TABLE PRODUTO (
  SEQUENCIAL_PRODUTO NUMBER(8) NOT NULL PRIMARY KEY,
  CODIGO_PRODUTO     VARCHAR2(20) NOT NULL UNIQUE,
  DESCRICAO          VARCHAR2(80) NOT NULL,
  SEQUENCIAL_LINHA   NUMBER(6) NOT NULL,
  TIPO_CLASSIFICACAO VARCHAR2(3)
);

-- One row per stock label (one box).
CREATE TABLE ETIQUETA (
  SEQUENCIAL_ETIQUETA NUMBER(12) NOT NULL PRIMARY KEY,
  SEQUENCIAL_PRODUTO  NUMBER(8) NOT NULL,
  CODIGO_ALMOXARIFADO NUMBER(6) NOT NULL,
  PESO                NUMBER(10,3),
  DATA_PRODUCAO       DATE,
  DATA_VALIDADE       DATE,
  CANCELADO           NUMBER(1) DEFAULT 0 NOT NULL,
  EXPEDIDO            NUMBER(1) DEFAULT 0 NOT NULL,
  TIPO                VARCHAR2(1),
  LIBERADO_SAIDA      NUMBER(1) DEFAULT 0 NOT NULL
);

-- The labels still in stock are a small part of a plant's history of shipped and cancelled
-- boxes. This partial index holds only them, with every column the stock reports read, so a
-- query over the stock (CANCELADO = 0 AND EXPEDIDO = 0, also through V_POSICAO_ETIQUETA) scans
-- the stock alone and never touches the history.
CREATE INDEX ETIQUETA_ESTOQUE ON ETIQUETA (
  SEQUENCIAL_PRODUTO, CODIGO_ALMOXARIFADO, DATA_PRODUCAO, DATA_VALIDADE, PESO, TIPO,
  LIBERADO_SAIDA, CANCELADO, EXPEDIDO
) WHERE CANCELADO = 0 AND EXPEDIDO = 0;

CREATE VIEW V_POSICAO_ETIQUETA AS
SELECT E.SEQUENCIAL_ETIQUETA,
       P.SEQUENCIAL_LINHA,
       E.SEQUENCIAL_PRODUTO,
       P.CODIGO_PRODUTO,
       P.DESCRICAO AS DESCRICAO_PRODUTO,
       E.PESO,
       E.DATA_PRODUCAO,
       E.DATA_VALIDADE,
       E.CODIGO_ALMOXARIFADO,
       E.CANCELADO,
       E.EXPEDIDO,
       P.TIPO_CLASSIFICACAO,
       E.TIPO,
       E.LIBERADO_SAIDA
  FROM ETIQUETA E
  JOIN PRODUTO P ON P.SEQUENCIAL_PRODUTO = E.SEQUENCIAL_PRODUTO;

CREATE TABLE PARAM_REL_IDADE_ESTOQUE (
  NUMERO_COLUNA NUMBER(2),
  DESCRICAO     VARCHAR2(40),
  VALOR_INICIAL NUMBER(6),
  VALOR_FINAL   NUMBER(6)
);

-- Inconsistencies the online accounting found and has not listed yet (grava_inconsistencia
-- copies them into INCONSISTENCIA_CONTABILIZACAO, zera_inconsistencia forgets them).
CREATE TABLE INCONSISTENCIA_PENDENTE (
  CODIGO_EMPRESA NUMBER(4),
  DATA           DATE,
  CHAVE          VARCHAR2(60),
  ESPECIE        VARCHAR2(20),
  DOCUMENTO      VARCHAR2(30),
  DESCRICAO_ERRO VARCHAR2(2000)
);

CREATE TABLE INCONSISTENCIA_CONTABILIZACAO (
  CODIGO_EMPRESA NUMBER(4),
  DATA           DATE,
  CHAVE          VARCHAR2(60),
  ESPECIE        VARCHAR2(20),
  DOCUMENTO      VARCHAR2(30),
  DESCRICAO_ERRO VARCHAR2(2000)
);

-- Portuguese messages for the technical errors the ERP knows (read by mensagem_erro): the
-- first row whose CODIGO occurs in the raw text gives the message.
CREATE TABLE ERRO_MENSAGEM (
  CODIGO   VARCHAR2(40) NOT NULL PRIMARY KEY,
  MENSAGEM VARCHAR2(2000) NOT NULL
);

-- Database roles protected by a password: a salted SHA-256 hash, hex encoded, of SALT || password.
CREATE TABLE KORVO_ROLE (
  ROLE_NAME     VARCHAR2(30) NOT NULL PRIMARY KEY,
  SALT          VARCHAR2(64) NOT NULL,
  PASSWORD_HASH VARCHAR2(64) NOT NULL
);

-- The version of these objects, which every program of the module checks before it reads the
-- database: est04 upgrade-db brings the objects of an older version up to it. Every change to the
-- objects raises it and comes with its upgrade step (erpdb/objects_upgrade.cpp).
CREATE TABLE EST04_OBJECTS_VERSION (
  VERSION NUMBER(6) NOT NULL
);
INSERT INTO EST04_OBJECTS_VERSION (VERSION) VALUES (2);
