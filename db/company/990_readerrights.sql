/* Company database: the rights of a reader. Runs last, so that it sees
   every table, view, procedure and function the scripts before it made.

   A reader connects under READER. The role may read everything but the
   parameter table and the services' secrets (the parameters come through
   SETUP_PARAMS_VIEW, which keeps the passwords and phrases of the outside
   services empty for it) and the floor of entry numbers, which only the
   posting reads,
   and may run every procedure and function that cannot write the books
   with rights of its own. One that writes only with its caller's rights is
   refused by the server for a reader anyway; one that was granted
   INSERT, UPDATE or DELETE on a table (or EXECUTE on one that was) would
   write whatever its caller may do, so a reader may not run it. Global
   temporary tables hold a connection's own rows only: a reader fills them
   as the reports ask. */

CREATE ROLE READER;

/* What the parameter readers of the programs select from. The phrases and
   passwords of the outside services come from their own table, to the
   administrator and the database's owner only: a bookkeeper's program gets
   one through VALISTEENUSE_SALADUS when it makes the call, a reader's never. */
CREATE VIEW SETUP_PARAMS_VIEW (PARAM_ID, PARAM_NAME, PARAM_INT_VALUE, PARAM_NUM_VALUE,
  PARAM_STR_VALUE, PARAM_DATE_VALUE, KAS_KOOD, PARAM_COMMENT) AS
SELECT P.PARAM_ID, P.PARAM_NAME, P.PARAM_INT_VALUE, P.PARAM_NUM_VALUE,
       IIF(TRIM(P.PARAM_NAME) IN ('ARIREG_PAROOL', 'EAK_ERP_AUTH', 'EAK_ERP_OPERATOR_AUTH'),
           IIF(CURRENT_ROLE IN ('ADMINN', 'NONE', 'RDB$ADMIN'), S.SALADUS, NULL), P.PARAM_STR_VALUE),
       P.PARAM_DATE_VALUE, P.KAS_KOOD, P.PARAM_COMMENT
FROM SETUP_PARAMS P
LEFT JOIN VALISTEENUSE_SALADUSED S ON S.PARAM_NAME = TRIM(P.PARAM_NAME);

GRANT SELECT ON SETUP_PARAMS TO VIEW SETUP_PARAMS_VIEW;
GRANT SELECT ON VALISTEENUSE_SALADUSED TO VIEW SETUP_PARAMS_VIEW;
GRANT SELECT ON SETUP_PARAMS_VIEW TO ROLE ADMINN, ROLE ACCOUNTANT;

SET TERM ^ ;

/* Grants the reader's rights on whatever the database holds; run again by
   whoever adds objects after the scripts (the optional parts). Granting a
   right the role has changes nothing. */
CREATE PROCEDURE GRANT_READER_RIGHTS
AS
DECLARE VARIABLE V_NAME VARCHAR(63);
DECLARE VARIABLE V_TYPE SMALLINT;
DECLARE VARIABLE V_WRITERS VARCHAR(32000) CHARACTER SET NONE = ',';
DECLARE VARIABLE V_MORE SMALLINT = 1;
BEGIN
  FOR SELECT TRIM(RDB$RELATION_NAME), COALESCE(RDB$RELATION_TYPE, 0) FROM RDB$RELATIONS
      WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0
        AND RDB$RELATION_NAME NOT IN ('SETUP_PARAMS', 'VALISTEENUSE_SALADUSED', 'KANDE_NUMERDAJA')
      INTO :V_NAME, :V_TYPE DO
  BEGIN
    EXECUTE STATEMENT 'GRANT SELECT ON "' || V_NAME || '" TO ROLE READER';
    IF (V_TYPE IN (4, 5)) THEN
      EXECUTE STATEMENT 'GRANT INSERT, UPDATE, DELETE ON "' || V_NAME || '" TO ROLE READER';
  END

  /* The routines that write with rights of their own, and those that may
     run one of them with theirs, until no new one turns up. */
  WHILE (V_MORE = 1) DO
  BEGIN
    V_MORE = 0;
    FOR SELECT DISTINCT TRIM(P.RDB$USER) FROM RDB$USER_PRIVILEGES P
        LEFT JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = P.RDB$RELATION_NAME AND P.RDB$OBJECT_TYPE = 0
        WHERE P.RDB$USER_TYPE IN (5, 15)
          AND ((P.RDB$OBJECT_TYPE = 0 AND P.RDB$PRIVILEGE IN ('I', 'U', 'D')
                AND COALESCE(R.RDB$RELATION_TYPE, 0) NOT IN (4, 5))
            OR (P.RDB$OBJECT_TYPE IN (5, 15) AND P.RDB$PRIVILEGE = 'X'
                AND POSITION(',' || TRIM(P.RDB$RELATION_NAME) || ',' IN :V_WRITERS) > 0))
          AND POSITION(',' || TRIM(P.RDB$USER) || ',' IN :V_WRITERS) = 0
        INTO :V_NAME DO
    BEGIN
      V_WRITERS = V_WRITERS || V_NAME || ',';
      V_MORE = 1;
    END
  END

  /* Nor one that reads the services' secrets: it would hand him what the
     view keeps from him. */
  FOR SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES PR
      WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$PACKAGE_NAME IS NULL
        AND RDB$PROCEDURE_NAME <> 'GRANT_READER_RIGHTS'
        AND NOT EXISTS (SELECT 1 FROM RDB$USER_PRIVILEGES S
                        WHERE S.RDB$USER = PR.RDB$PROCEDURE_NAME AND S.RDB$USER_TYPE = 5
                          AND S.RDB$RELATION_NAME = 'VALISTEENUSE_SALADUSED')
        AND POSITION(',' || TRIM(RDB$PROCEDURE_NAME) || ',' IN :V_WRITERS) = 0
      INTO :V_NAME DO
    EXECUTE STATEMENT 'GRANT EXECUTE ON PROCEDURE "' || V_NAME || '" TO ROLE READER';
  FOR SELECT TRIM(RDB$FUNCTION_NAME) FROM RDB$FUNCTIONS
      WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$PACKAGE_NAME IS NULL
        AND COALESCE(RDB$LEGACY_FLAG, 0) = 0
        AND POSITION(',' || TRIM(RDB$FUNCTION_NAME) || ',' IN :V_WRITERS) = 0
      INTO :V_NAME DO
    EXECUTE STATEMENT 'GRANT EXECUTE ON FUNCTION "' || V_NAME || '" TO ROLE READER';

  /* The reports' procedures and functions raise the exceptions of their
     checks (a missing rate) under their caller's rights. */
  FOR SELECT TRIM(RDB$EXCEPTION_NAME) FROM RDB$EXCEPTIONS
      WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0
      INTO :V_NAME DO
    EXECUTE STATEMENT 'GRANT USAGE ON EXCEPTION "' || V_NAME || '" TO ROLE READER';

  /* The session numbers of the temporary rows the reports fill. The change
     counters are read through MUUTUSTE_LOENDURID (130_changecounters.sql):
     the sequences themselves are stepped by the writers only. */
  FOR SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS
      WHERE RDB$GENERATOR_NAME IN ('GEN_D_K_VOLG_REF_SID')
      INTO :V_NAME DO
    EXECUTE STATEMENT 'GRANT USAGE ON SEQUENCE "' || V_NAME || '" TO ROLE READER';
END^

SET TERM ; ^

EXECUTE PROCEDURE GRANT_READER_RIGHTS;
