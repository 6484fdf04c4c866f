/* Common database: the rights of a reader. Runs last, so that it sees
   every object the scripts before it made and granted.

   A user who only reads the companies she is registered for signs in
   under READER (tolvar-admin moves her there from ACCOUNTANT when her last
   right to write goes, and back when she gets one). The role reads what an
   accountant reads, through the same views (the users without other users'
   personal data, the company rows without the secrets), and runs what an
   accountant may run as long as it cannot write with rights of its own.
   It writes nothing here: sign-in and the opening of a company only read.
   An installation made before the role runs this script once through
   `tolvar-admin install`. */

CREATE ROLE READER;

SET TERM ^ ;

/* Grants the reader the accountant's rights that read; run again by
   whoever changes the accountant's grants after the scripts. Granting a
   right the role has changes nothing. */
CREATE PROCEDURE GRANT_READER_RIGHTS
AS
DECLARE VARIABLE V_NAME VARCHAR(63);
DECLARE VARIABLE V_TYPE SMALLINT;
DECLARE VARIABLE V_WRITERS VARCHAR(32000) CHARACTER SET NONE = ',';
DECLARE VARIABLE V_MORE SMALLINT = 1;
BEGIN
  FOR SELECT DISTINCT TRIM(P.RDB$RELATION_NAME), COALESCE(R.RDB$RELATION_TYPE, 0)
      FROM RDB$USER_PRIVILEGES P
      JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = P.RDB$RELATION_NAME
      WHERE P.RDB$USER = 'ACCOUNTANT' AND P.RDB$USER_TYPE = 13 AND P.RDB$OBJECT_TYPE = 0
        AND P.RDB$PRIVILEGE = 'S'
      INTO :V_NAME, :V_TYPE DO
  BEGIN
    EXECUTE STATEMENT 'GRANT SELECT ON "' || V_NAME || '" TO ROLE READER';
    /* A global temporary table holds the connection's own rows only. */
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
                AND POSITION(',' || TRIM(P.RDB$RELATION_NAME) || ',' IN :V_WRITERS) > 0)
            OR (P.RDB$OBJECT_TYPE = 14 AND P.RDB$PRIVILEGE = 'G'))
          AND POSITION(',' || TRIM(P.RDB$USER) || ',' IN :V_WRITERS) = 0
        INTO :V_NAME DO
    BEGIN
      V_WRITERS = V_WRITERS || V_NAME || ',';
      V_MORE = 1;
    END
  END

  /* Nor one that reads the services' secrets of the charts: they go to
     the programs of those who send. */
  FOR SELECT DISTINCT TRIM(P.RDB$RELATION_NAME), P.RDB$OBJECT_TYPE FROM RDB$USER_PRIVILEGES P
      WHERE P.RDB$USER = 'ACCOUNTANT' AND P.RDB$USER_TYPE = 13 AND P.RDB$OBJECT_TYPE IN (5, 15)
        AND P.RDB$PRIVILEGE = 'X'
        AND POSITION(',' || TRIM(P.RDB$RELATION_NAME) || ',' IN :V_WRITERS) = 0
        AND NOT EXISTS (SELECT 1 FROM RDB$USER_PRIVILEGES S
                        WHERE S.RDB$USER = P.RDB$RELATION_NAME AND S.RDB$USER_TYPE = P.RDB$OBJECT_TYPE
                          AND S.RDB$RELATION_NAME = 'YLD_VALISTEENUSE_SALADUSED')
      INTO :V_NAME, :V_TYPE DO
    EXECUTE STATEMENT 'GRANT EXECUTE ON ' || IIF(V_TYPE = 5, 'PROCEDURE', 'FUNCTION') || ' "' || V_NAME
      || '" TO ROLE READER';

  /* The checks of what the reader runs raise their exceptions under her
     rights. No sequence: stepping one is a write. */
  FOR SELECT DISTINCT TRIM(P.RDB$RELATION_NAME) FROM RDB$USER_PRIVILEGES P
      WHERE P.RDB$USER = 'ACCOUNTANT' AND P.RDB$USER_TYPE = 13 AND P.RDB$OBJECT_TYPE = 7
      INTO :V_NAME DO
    EXECUTE STATEMENT 'GRANT USAGE ON EXCEPTION "' || V_NAME || '" TO ROLE READER';
END^

SET TERM ; ^

EXECUTE PROCEDURE GRANT_READER_RIGHTS;
