-- The ERP objects the module relies on, on a PostgreSQL server, in their schemas KORVO,
-- KORVO_FIS, KORVO_MAT and KORVO_VEN; the ERP routines as PL/pgSQL functions; and the schema
-- KORVO_ORA, which gives the session Oracle's rules where the server's own differ (date
-- arithmetic in days, exact division, concatenation that skips NULL, the empty text as NULL).
-- Its function bodies name the server's own operators where KORVO_ORA has one of the same name.
-- Oracle's DATE is timestamp(0), NUMBER is numeric, VARCHAR2 is varchar, BLOB is bytea.
-- Package routines are named PACKAGE$ROUTINE in their schema (KORVO.PKG_KORVO$SET_EMPRESA);
-- the driver writes KORVO.PKG_KORVO.SET_EMPRESA that way. The session state the routines keep
-- (current company, clock offset, user, enabled roles) lives in settings of the session (est04.*).

CREATE EXTENSION IF NOT EXISTS orafce;

CREATE SCHEMA korvo;
CREATE SCHEMA korvo_fis;
CREATE SCHEMA korvo_mat;
CREATE SCHEMA korvo_ven;
CREATE SCHEMA korvo_ora;

-- The session rows (the host's parameters for the module) belong to the database session that
-- wrote them: each row carries its session's key, and korvo.korvo_session shows a session its
-- own rows alone. The view is updatable, so rows are written, read and deleted through it as
-- through a table; another desk's rows are never seen, changed nor deleted.
-- A session's key: its server process and the moment that process started, which no later
-- session has again (a process number alone is used again).
CREATE FUNCTION korvo.korvo_session_key() RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT format('%s@%s', a.pid, a.backend_start) FROM pg_catalog.pg_stat_activity a WHERE a.pid = pg_backend_pid()
$$;

CREATE TABLE korvo.korvo_session_row (
  session_key text NOT NULL DEFAULT korvo.korvo_session_key(),
  name        varchar(100) NOT NULL,
  c_value     varchar(4000),
  n_value     numeric
);
CREATE INDEX korvo_session_row_key ON korvo.korvo_session_row (session_key);

CREATE VIEW korvo.korvo_session AS
  SELECT name, c_value, n_value
    FROM korvo.korvo_session_row
   WHERE session_key = korvo.korvo_session_key()
  WITH LOCAL CHECK OPTION;

CREATE TABLE korvo_fis.empresa (
  codigo_empresa numeric(4) NOT NULL PRIMARY KEY,
  razao_social   varchar(60) NOT NULL,
  logotipo       bytea
);

-- The companies each database login may use (read by PERMISSAO_EMPRESA).
CREATE TABLE korvo.usuario_empresa (
  usuario        varchar(30) NOT NULL,
  codigo_empresa numeric(4) NOT NULL,
  PRIMARY KEY (usuario, codigo_empresa)
);

CREATE TABLE korvo_mat.almoxarifado (
  codigo_almoxarifado numeric(6) NOT NULL PRIMARY KEY,
  nome                varchar(60) NOT NULL,
  codigo_empresa      numeric(4) NOT NULL,
  ativo               numeric(1) DEFAULT 1 NOT NULL
);

CREATE TABLE korvo_ven.linha (
  sequencial_linha numeric(6) NOT NULL PRIMARY KEY,
  codigo_linha     varchar(10) NOT NULL UNIQUE,
  descricao        varchar(60) NOT NULL
);

CREATE TABLE korvo_ven.produto (
  sequencial_produto numeric(8) NOT NULL PRIMARY KEY,
  codigo_produto     varchar(20) NOT NULL UNIQUE,
  descricao          varchar(80) NOT NULL,
  sequencial_linha   numeric(6) NOT NULL,
  tipo_classificacao varchar(3)
);

-- One row per stock label (one box).
CREATE TABLE korvo.etiqueta (
  sequencial_etiqueta numeric(12) NOT NULL PRIMARY KEY,
  sequencial_produto  numeric(8) NOT NULL,
  codigo_almoxarifado numeric(6) NOT NULL,
  peso                numeric(10,3),
  data_producao       timestamp(0),
  data_validade       timestamp(0),
  cancelado           numeric(1) DEFAULT 0 NOT NULL,
  expedido            numeric(1) DEFAULT 0 NOT NULL,
  tipo                varchar(1),
  liberado_saida      numeric(1) DEFAULT 0 NOT NULL
);

-- The labels still in stock are a small part of a plant's history: this partial index holds
-- only them, so a query over the stock scans the stock alone.
CREATE INDEX etiqueta_estoque ON korvo.etiqueta (
  sequencial_produto, codigo_almoxarifado, data_producao, data_validade, peso, tipo, liberado_saida
) WHERE cancelado = 0 AND expedido = 0;

CREATE VIEW korvo.v_posicao_etiqueta AS
SELECT e.sequencial_etiqueta,
       p.sequencial_linha,
       e.sequencial_produto,
       p.codigo_produto,
       p.descricao AS descricao_produto,
       e.peso,
       e.data_producao,
       e.data_validade,
       e.codigo_almoxarifado,
       e.cancelado,
       e.expedido,
       p.tipo_classificacao,
       e.tipo,
       e.liberado_saida
  FROM korvo.etiqueta e
  JOIN korvo_ven.produto p ON p.sequencial_produto = e.sequencial_produto;

CREATE TABLE korvo_ven.param_rel_idade_estoque (
  numero_coluna numeric(2),
  descricao     varchar(40),
  valor_inicial numeric(6),
  valor_final   numeric(6)
);

-- Inconsistencies the online accounting found and has not listed yet (grava_inconsistencia
-- copies them into INCONSISTENCIA_CONTABILIZACAO, zera_inconsistencia forgets them).
CREATE TABLE korvo_fis.inconsistencia_pendente (
  codigo_empresa numeric(4),
  data           timestamp(0),
  chave          varchar(60),
  especie        varchar(20),
  documento      varchar(30),
  descricao_erro varchar(2000)
);

CREATE TABLE korvo_fis.inconsistencia_contabilizacao (
  codigo_empresa numeric(4),
  data           timestamp(0),
  chave          varchar(60),
  especie        varchar(20),
  documento      varchar(30),
  descricao_erro varchar(2000)
);

-- Portuguese messages for the technical errors the ERP knows (read by mensagem_erro).
CREATE TABLE korvo.erro_mensagem (
  codigo   varchar(40) NOT NULL PRIMARY KEY,
  mensagem varchar(2000) NOT NULL
);

-- The errors of the database engine the module knows, in the ERP's words (filled when the
-- objects are made, from the module's own list): mensagem_erro answers with the message of the
-- first row, by place, whose text occurs in the error; "%1" in it is the value the error
-- quotes.
CREATE TABLE korvo_ora.est04_engine_error (
  place    integer NOT NULL PRIMARY KEY,
  needle   text NOT NULL,
  message  text NOT NULL
);

-- Database roles protected by a password: a salted SHA-256 hash, hex encoded, of SALT || password.
CREATE TABLE korvo.korvo_role (
  role_name     varchar(30) NOT NULL PRIMARY KEY,
  salt          varchar(64) NOT NULL,
  password_hash varchar(64) NOT NULL
);

-- The version of these objects, which every program of the module checks before it reads the
-- database: est04 upgrade-db brings the objects of an older version up to it. Every change to the
-- objects raises it and comes with its upgrade step (erpdb/objects_upgrade.cpp).
CREATE TABLE korvo_ora.est04_objects_version (
  version integer NOT NULL
);
INSERT INTO korvo_ora.est04_objects_version (version) VALUES (2);

-- ---- Oracle's rules for the session (KORVO_ORA comes first on the search path) --------------

-- A session setting of the module, empty when unset.
CREATE FUNCTION korvo_ora.setting(name text) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT coalesce(current_setting(name, true), '') $$;

-- SYSDATE: the server's clock (plus the session's offset), to the second, the same all through
-- one statement.
CREATE FUNCTION korvo_ora.sysdate() RETURNS timestamp(0)
LANGUAGE sql STABLE AS $$
  SELECT date_trunc('second', statement_timestamp()::timestamp
         + coalesce(nullif(korvo_ora.setting('est04.clock_offset'), '')::numeric, 0) * interval '1 day')
$$;

-- USER: the login, upper case as Oracle writes it, unless the session names another.
CREATE FUNCTION korvo_ora.ora_user() RETURNS varchar
LANGUAGE sql STABLE AS $$
  SELECT coalesce(nullif(korvo_ora.setting('est04.user'), ''), upper(session_user::text))::varchar
$$;

CREATE FUNCTION korvo_ora.est04_set_session_user(usuario text) RETURNS void
LANGUAGE sql VOLATILE AS $$ SELECT set_config('est04.user', coalesce(usuario, ''), false); SELECT $$;

CREATE FUNCTION korvo_ora.est04_set_clock_offset(dias numeric) RETURNS void
LANGUAGE sql VOLATILE AS $$ SELECT set_config('est04.clock_offset', coalesce(dias::text, ''), false); SELECT $$;

CREATE FUNCTION korvo_ora.est04_role_enabled(role_name text) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN role_name IS NOT NULL
               AND role_name = ANY (string_to_array(korvo_ora.setting('est04.roles'), ',')) THEN 1 ELSE 0 END
$$;

-- SET ROLE name IDENTIFIED BY password: the password is checked against the role's salted
-- hash. The messages name the role only, never the password.
CREATE FUNCTION korvo_ora.set_role(role_name text, password text) RETURNS void
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
  r korvo.korvo_role%ROWTYPE;
BEGIN
  IF role_name IS NULL THEN -- SET ROLE NONE
    PERFORM set_config('est04.roles', '', false);
    RETURN;
  END IF;
  SELECT * INTO r FROM korvo.korvo_role WHERE korvo_role.role_name = set_role.role_name;
  IF NOT FOUND THEN
    RAISE EXCEPTION USING MESSAGE = format('ORA-01924: role ''%s'' not granted or does not exist', role_name),
                          ERRCODE = '42704';
  END IF;
  IF password IS NULL
     OR encode(sha256(convert_to(r.salt || password, 'UTF8')), 'hex') <> lower(trim(r.password_hash)) THEN
    RAISE EXCEPTION USING MESSAGE = format('ORA-01979: missing or invalid password for role ''%s''', role_name),
                          ERRCODE = '28P01';
  END IF;
  PERFORM set_config('est04.roles', role_name, false);
END
$$;

-- Oracle's default text of a number: no trailing zeros, no zero before the decimal point.
CREATE FUNCTION korvo_ora.ora_text(n numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN n IS NULL THEN NULL
              WHEN n = 0 THEN '0'
              ELSE regexp_replace(trim_scale(n)::text, '^(-?)0\.', '\1.')
         END
$$;
CREATE FUNCTION korvo_ora.ora_text(n double precision) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT korvo_ora.ora_text(n::numeric) $$;
CREATE FUNCTION korvo_ora.ora_text(t text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT t $$;
CREATE FUNCTION korvo_ora.ora_text(t timestamp) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT t::text $$;

-- a || b: a NULL operand counts as the empty text, numbers are written as Oracle writes them,
-- and an empty result is NULL.
CREATE FUNCTION korvo_ora.concat_tt(a text, b text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(pg_catalog.textcat(coalesce(a, ''), coalesce(b, '')), '') $$;
CREATE FUNCTION korvo_ora.concat_tn(a text, b numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT korvo_ora.concat_tt(a, korvo_ora.ora_text(b)) $$;
CREATE FUNCTION korvo_ora.concat_nt(a numeric, b text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT korvo_ora.concat_tt(korvo_ora.ora_text(a), b) $$;
CREATE OPERATOR korvo_ora.|| (LEFTARG = text, RIGHTARG = text, FUNCTION = korvo_ora.concat_tt);
CREATE OPERATOR korvo_ora.|| (LEFTARG = text, RIGHTARG = numeric, FUNCTION = korvo_ora.concat_tn);
CREATE OPERATOR korvo_ora.|| (LEFTARG = numeric, RIGHTARG = text, FUNCTION = korvo_ora.concat_nt);
-- The same for whole numbers and floating point, so that the server never picks its own.
CREATE FUNCTION korvo_ora.concat_ti(a text, b bigint) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT korvo_ora.concat_tt(a, b::text) $$;
CREATE FUNCTION korvo_ora.concat_it(a bigint, b text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT korvo_ora.concat_tt(a::text, b) $$;
CREATE FUNCTION korvo_ora.concat_ti(a text, b integer) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT korvo_ora.concat_tt(a, b::text) $$;
CREATE FUNCTION korvo_ora.concat_it(a integer, b text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT korvo_ora.concat_tt(a::text, b) $$;
CREATE FUNCTION korvo_ora.concat_tf(a text, b double precision) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT korvo_ora.concat_tt(a, korvo_ora.ora_text(b)) $$;
CREATE FUNCTION korvo_ora.concat_ft(a double precision, b text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT korvo_ora.concat_tt(korvo_ora.ora_text(a), b) $$;
CREATE FUNCTION korvo_ora.concat_td(a text, b timestamp) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT korvo_ora.concat_tt(a, b::text) $$;
CREATE FUNCTION korvo_ora.concat_dt(a timestamp, b text) RETURNS text
LANGUAGE sql STABLE AS $$ SELECT korvo_ora.concat_tt(a::text, b) $$;
CREATE OPERATOR korvo_ora.|| (LEFTARG = text, RIGHTARG = bigint, FUNCTION = korvo_ora.concat_ti);
CREATE OPERATOR korvo_ora.|| (LEFTARG = bigint, RIGHTARG = text, FUNCTION = korvo_ora.concat_it);
CREATE OPERATOR korvo_ora.|| (LEFTARG = text, RIGHTARG = integer, FUNCTION = korvo_ora.concat_ti);
CREATE OPERATOR korvo_ora.|| (LEFTARG = integer, RIGHTARG = text, FUNCTION = korvo_ora.concat_it);
CREATE OPERATOR korvo_ora.|| (LEFTARG = text, RIGHTARG = double precision, FUNCTION = korvo_ora.concat_tf);
CREATE OPERATOR korvo_ora.|| (LEFTARG = double precision, RIGHTARG = text, FUNCTION = korvo_ora.concat_ft);
CREATE OPERATOR korvo_ora.|| (LEFTARG = text, RIGHTARG = timestamp, FUNCTION = korvo_ora.concat_td);
CREATE OPERATOR korvo_ora.|| (LEFTARG = timestamp, RIGHTARG = text, FUNCTION = korvo_ora.concat_dt);

-- Dates: the difference of two dates is a number of days, a date plus or minus a number moves
-- it by that many days.
CREATE FUNCTION korvo_ora.date_diff(a timestamp, b timestamp) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT trim_scale(extract(epoch FROM (a OPERATOR(pg_catalog.-) b)) OPERATOR(pg_catalog./) 86400) $$;
CREATE FUNCTION korvo_ora.date_add(a timestamp, d numeric) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $$ SELECT a + d * interval '1 day' $$;
CREATE FUNCTION korvo_ora.date_add(d numeric, a timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $$ SELECT a + d * interval '1 day' $$;
CREATE FUNCTION korvo_ora.date_sub(a timestamp, d numeric) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $$ SELECT a - d * interval '1 day' $$;
CREATE OPERATOR korvo_ora.- (LEFTARG = timestamp, RIGHTARG = timestamp, FUNCTION = korvo_ora.date_diff);
CREATE OPERATOR korvo_ora.+ (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = korvo_ora.date_add);
CREATE OPERATOR korvo_ora.+ (LEFTARG = numeric, RIGHTARG = timestamp, FUNCTION = korvo_ora.date_add);
CREATE OPERATOR korvo_ora.- (LEFTARG = timestamp, RIGHTARG = numeric, FUNCTION = korvo_ora.date_sub);
CREATE FUNCTION korvo_ora.date_add(a timestamp, d integer) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $$ SELECT a + d * interval '1 day' $$;
CREATE FUNCTION korvo_ora.date_add(a timestamp, d bigint) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $$ SELECT a + d * interval '1 day' $$;
CREATE FUNCTION korvo_ora.date_sub(a timestamp, d integer) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $$ SELECT a - d * interval '1 day' $$;
CREATE FUNCTION korvo_ora.date_sub(a timestamp, d bigint) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $$ SELECT a - d * interval '1 day' $$;
CREATE OPERATOR korvo_ora.+ (LEFTARG = timestamp, RIGHTARG = integer, FUNCTION = korvo_ora.date_add);
CREATE OPERATOR korvo_ora.+ (LEFTARG = timestamp, RIGHTARG = bigint, FUNCTION = korvo_ora.date_add);
CREATE OPERATOR korvo_ora.- (LEFTARG = timestamp, RIGHTARG = integer, FUNCTION = korvo_ora.date_sub);
CREATE OPERATOR korvo_ora.- (LEFTARG = timestamp, RIGHTARG = bigint, FUNCTION = korvo_ora.date_sub);

-- TRUNC of a date: its midnight, by the server's own function, so that a statement reading
-- TRUNC per row stays one inlined call.
CREATE FUNCTION korvo_ora.trunc(t timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$ SELECT date_trunc('day', t) $$;

-- Division is exact, whole numbers included (5 / 2 is 2.5).
CREATE FUNCTION korvo_ora.divide(a numeric, b numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT trim_scale(a OPERATOR(pg_catalog./) b) $$;
CREATE FUNCTION korvo_ora.divide(a integer, b integer) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT korvo_ora.divide(a::numeric, b::numeric) $$;
CREATE FUNCTION korvo_ora.divide(a bigint, b bigint) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT korvo_ora.divide(a::numeric, b::numeric) $$;
CREATE FUNCTION korvo_ora.divide(a integer, b bigint) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT korvo_ora.divide(a::numeric, b::numeric) $$;
CREATE FUNCTION korvo_ora.divide(a bigint, b integer) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT korvo_ora.divide(a::numeric, b::numeric) $$;
CREATE OPERATOR korvo_ora./ (LEFTARG = integer, RIGHTARG = integer, FUNCTION = korvo_ora.divide);
CREATE OPERATOR korvo_ora./ (LEFTARG = bigint, RIGHTARG = bigint, FUNCTION = korvo_ora.divide);
CREATE OPERATOR korvo_ora./ (LEFTARG = integer, RIGHTARG = bigint, FUNCTION = korvo_ora.divide);
CREATE OPERATOR korvo_ora./ (LEFTARG = bigint, RIGHTARG = integer, FUNCTION = korvo_ora.divide);
CREATE OPERATOR korvo_ora./ (LEFTARG = numeric, RIGHTARG = numeric, FUNCTION = korvo_ora.divide);

-- TO_CHAR of a number: Oracle's default text, or the format model with Oracle's overflow (the
-- whole width in "#").
CREATE FUNCTION korvo_ora.to_char(n numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT korvo_ora.ora_text(n) $$;
CREATE FUNCTION korvo_ora.to_char(n numeric, fmt text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  r text;
BEGIN
  IF fmt IS NULL OR n IS NULL THEN
    RETURN NULL;
  END IF;
  IF fmt !~* '^(FM)?[S$]?[09,.DGV$]*(MI|S)?$' THEN
    RAISE EXCEPTION USING MESSAGE = 'ORA-01481: invalid number format model', ERRCODE = '22023';
  END IF;
  r := rtrim(pg_catalog.to_char(n, fmt));
  RETURN CASE WHEN r LIKE '%#%' THEN repeat('#', length(r)) ELSE nullif(r, '') END;
END
$$;

CREATE FUNCTION korvo_ora.to_char(n integer, fmt text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT korvo_ora.to_char(n::numeric, fmt) $$;
CREATE FUNCTION korvo_ora.to_char(n bigint, fmt text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT korvo_ora.to_char(n::numeric, fmt) $$;
CREATE FUNCTION korvo_ora.to_char(n integer) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT n::text $$;
CREATE FUNCTION korvo_ora.to_char(n bigint) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT n::text $$;

-- SUBSTR: Oracle's positions (0 counts as 1, negative from the end); empty is NULL.
CREATE FUNCTION korvo_ora.substr(s text, p integer) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(oracle.substr(s, p), '') $$;
CREATE FUNCTION korvo_ora.substr(s text, p integer, n integer) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(oracle.substr(s, p, n), '') $$;

-- TO_NUMBER of a text that is not a number is Oracle's error.
CREATE FUNCTION korvo_ora.to_number(t text) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  RETURN trim(t)::numeric;
EXCEPTION WHEN invalid_text_representation THEN
  RAISE EXCEPTION USING MESSAGE = 'ORA-01722: invalid number', ERRCODE = '22P02';
END
$$;
CREATE FUNCTION korvo_ora.to_number(n numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT n $$;

-- A text in arithmetic reads as a number, as in Oracle.
CREATE FUNCTION korvo_ora.text_plus(a text, b numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT korvo_ora.to_number(a) OPERATOR(pg_catalog.+) b $$;
CREATE FUNCTION korvo_ora.text_plus(a numeric, b text) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT a OPERATOR(pg_catalog.+) korvo_ora.to_number(b) $$;
CREATE FUNCTION korvo_ora.text_minus(a text, b numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT korvo_ora.to_number(a) OPERATOR(pg_catalog.-) b $$;
CREATE FUNCTION korvo_ora.text_minus(a numeric, b text) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT a OPERATOR(pg_catalog.-) korvo_ora.to_number(b) $$;
CREATE OPERATOR korvo_ora.+ (LEFTARG = text, RIGHTARG = numeric, FUNCTION = korvo_ora.text_plus);
CREATE OPERATOR korvo_ora.+ (LEFTARG = numeric, RIGHTARG = text, FUNCTION = korvo_ora.text_plus);
CREATE OPERATOR korvo_ora.- (LEFTARG = text, RIGHTARG = numeric, FUNCTION = korvo_ora.text_minus);
CREATE OPERATOR korvo_ora.- (LEFTARG = numeric, RIGHTARG = text, FUNCTION = korvo_ora.text_minus);

-- A text compared with a number reads as a number, as in Oracle ('10' = 10).
CREATE FUNCTION korvo_ora.text_eq(a text, b numeric) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$ SELECT korvo_ora.to_number(a) OPERATOR(pg_catalog.=) b $$;
CREATE FUNCTION korvo_ora.text_eq(a numeric, b text) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$ SELECT a OPERATOR(pg_catalog.=) korvo_ora.to_number(b) $$;
CREATE FUNCTION korvo_ora.text_ne(a text, b numeric) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$ SELECT korvo_ora.to_number(a) OPERATOR(pg_catalog.<>) b $$;
CREATE FUNCTION korvo_ora.text_ne(a numeric, b text) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$ SELECT a OPERATOR(pg_catalog.<>) korvo_ora.to_number(b) $$;
CREATE OPERATOR korvo_ora.= (LEFTARG = text, RIGHTARG = numeric, FUNCTION = korvo_ora.text_eq);
CREATE OPERATOR korvo_ora.= (LEFTARG = numeric, RIGHTARG = text, FUNCTION = korvo_ora.text_eq);
CREATE OPERATOR korvo_ora.<> (LEFTARG = text, RIGHTARG = numeric, FUNCTION = korvo_ora.text_ne);
CREATE OPERATOR korvo_ora.<> (LEFTARG = numeric, RIGHTARG = text, FUNCTION = korvo_ora.text_ne);

-- The rules above may run in the server's parallel workers, so that the planner can share a
-- large scan among them where it pays: the pure ones anywhere, those that may start a
-- subtransaction (PL/pgSQL with an exception handler) or call the compatibility library only in
-- the statement's own process. The session controls stay out of parallel plans.
DO $$
DECLARE
  f record;
BEGIN
  FOR f IN SELECT p.oid, p.proname FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
            WHERE n.nspname = 'korvo_ora' AND p.provolatile <> 'v' LOOP
    EXECUTE format('ALTER FUNCTION korvo_ora.%I(%s) PARALLEL %s', f.proname, pg_get_function_identity_arguments(f.oid),
                   CASE WHEN f.proname ~ '^(to_char|substr|to_number|text_(plus|minus|eq|ne))$'
                        THEN 'RESTRICTED' ELSE 'SAFE' END);
  END LOOP;
END
$$;

-- ---- The ERP's routines ------------------------------------------------------------------

CREATE FUNCTION korvo."pkg_korvo$set_empresa"(empresa numeric) RETURNS void
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
  PERFORM set_config('est04.empresa', coalesce(empresa::text, ''), false);
END
$$;

CREATE FUNCTION korvo."pkg_korvo$get_empresa"() RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN nullif(korvo_ora.setting('est04.empresa'), '')::numeric;
END
$$;

CREATE FUNCTION korvo.set_nls_parameters() RETURNS void
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
  -- The session's dates and numbers are set when it connects (DateStyle ISO, numbers with ".").
END
$$;

-- The message of the first known error whose code occurs in the text, then the engine's own
-- errors in the ERP's words, else the text itself.
CREATE FUNCTION korvo."pkg_erro$mensagem_erro"(texto text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  m text;
BEGIN
  SELECT e.mensagem INTO m FROM korvo.erro_mensagem e
   WHERE length(e.codigo) > 0 AND strpos(texto, e.codigo) > 0
   ORDER BY e.codigo LIMIT 1;
  IF m IS NULL THEN
    SELECT replace(k.message, '%1', coalesce(substring(texto FROM $q$'[^']*'$q$), 'O valor informado'))
      INTO m FROM korvo_ora.est04_engine_error k
     WHERE strpos(texto, k.needle) > 0
     ORDER BY k.place LIMIT 1;
  END IF;
  RETURN coalesce(m, texto);
END
$$;

CREATE FUNCTION korvo_fis."pkg_inconsistencia_contabil$grava_inconsistencia"() RETURNS void
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
  INSERT INTO korvo_fis.inconsistencia_contabilizacao
         (codigo_empresa, data, chave, especie, documento, descricao_erro)
  SELECT codigo_empresa, data, chave, especie, documento, descricao_erro FROM korvo_fis.inconsistencia_pendente;
END
$$;

CREATE FUNCTION korvo_fis."pkg_inconsistencia_contabil$zera_inconsistencia"() RETURNS void
LANGUAGE plpgsql VOLATILE AS $$
BEGIN
  DELETE FROM korvo_fis.inconsistencia_pendente;
END
$$;

CREATE FUNCTION korvo.permissao_empresa(empresa numeric) RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
BEGIN
  RETURN CASE WHEN EXISTS (SELECT 1 FROM korvo.usuario_empresa u
                            WHERE u.usuario = korvo_ora.ora_user() AND u.codigo_empresa = empresa)
              THEN 1 ELSE 0 END;
END
$$;
