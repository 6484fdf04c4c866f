/* Company database: the numbering of journal entries' documents.

   DOK_NUMERDAJA: the last number given per document type. MAKE_DOK_ID gives
   the next number of a type: one above both the last number given and the
   highest number the entries of that type carry, so that numbers typed by
   hand or brought in by imports are not handed out again.

   Callers number inside their own read-committed transaction, so a number
   whose document is rolled back is given again and the series keeps no
   gaps; the numerator row stays claimed until the caller ends. A type gets
   its row when it is made; a type that entries use without a DOK_TYYP row
   gets it from its first number, and two callers that make it at once
   both get their numbers, one after the other. A snapshot transaction
   cannot claim a row that another one committed after it began: it is
   refused with E_DOK_NUMBER and starts again. */

CREATE TABLE DOK_NUMERDAJA (
  DOK_TYYP    CHAR(10) NOT NULL,
  VIIMANE_NR  INTEGER NOT NULL,
  CONSTRAINT PK_DOK_NUMERDAJA PRIMARY KEY (DOK_TYYP)
);

GRANT ALL ON DOK_NUMERDAJA TO ROLE ADMINN, ROLE ACCOUNTANT;

/* The highest number of a type, read while the type's row is claimed. */
CREATE DESCENDING INDEX KANDE_HEAD_DOK_NR_DESC ON KANDE_HEAD (DOK_TYYP, DOK_NR);

CREATE EXCEPTION E_DOK_NUMBER 'Dokumendi numbrit ei saanud anda';

SET TERM ^ ;

CREATE PROCEDURE MAKE_DOK_ID (DOK_TYYP CHAR(10))
RETURNS (NEW_ID INTEGER)
AS
DECLARE VIIMANE INTEGER;
DECLARE SUURIM INTEGER;
DECLARE KATSE INTEGER = 0;
DECLARE VOETUD SMALLINT = 0;
DECLARE LOETUD_KINNITATUD SMALLINT;
BEGIN
  LOETUD_KINNITATUD = IIF(RDB$GET_CONTEXT('SYSTEM', 'ISOLATION_LEVEL') = 'READ COMMITTED', 1, 0);
  /* The row is claimed before the highest number is read. A claim that met
     another caller's (its new row, or its number committed while this one
     waited) is made again on the row as now committed. */
  WHILE (VOETUD = 0) DO
  BEGIN
    KATSE = KATSE + 1;
    BEGIN
      VIIMANE = NULL;
      SELECT N.VIIMANE_NR FROM DOK_NUMERDAJA N WHERE N.DOK_TYYP = :DOK_TYYP
        WITH LOCK INTO :VIIMANE;
      IF (VIIMANE IS NULL) THEN
      BEGIN
        INSERT INTO DOK_NUMERDAJA (DOK_TYYP, VIIMANE_NR) VALUES (:DOK_TYYP, 0);
        VIIMANE = 0;
      END
      VOETUD = 1;
      WHEN GDSCODE unique_key_violation, GDSCODE no_dup, GDSCODE update_conflict, GDSCODE deadlock DO
      BEGIN
        IF (LOETUD_KINNITATUD = 0 OR KATSE >= 100) THEN
          EXCEPTION E_DOK_NUMBER 'Dokumendi tüübi ' || TRIM(:DOK_TYYP)
            || ' numbrit võttis samal ajal teine kasutaja, proovi uuesti';
      END
    END
  END
  SELECT FIRST 1 H.DOK_NR FROM KANDE_HEAD H WHERE H.DOK_TYYP = :DOK_TYYP AND H.DOK_NR IS NOT NULL
    ORDER BY H.DOK_TYYP DESC, H.DOK_NR DESC INTO :SUURIM;
  NEW_ID = MAXVALUE(VIIMANE, COALESCE(SUURIM, 0)) + 1;
  UPDATE DOK_NUMERDAJA N SET N.VIIMANE_NR = :NEW_ID WHERE N.DOK_TYYP = :DOK_TYYP;
  SUSPEND;
END^

/* A new type's row, unless its numbers began before the type was made. */
CREATE TRIGGER DOK_TYYP_NUMERDAJA_AI FOR DOK_TYYP ACTIVE AFTER INSERT POSITION 0
AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM DOK_NUMERDAJA N WHERE N.DOK_TYYP = NEW.DOK_TYYP_KOOD)) THEN
  BEGIN
    INSERT INTO DOK_NUMERDAJA (DOK_TYYP, VIIMANE_NR) VALUES (NEW.DOK_TYYP_KOOD, 0);
    WHEN GDSCODE unique_key_violation, GDSCODE no_dup DO
    BEGIN
    END
  END
END^

SET TERM ; ^

GRANT SELECT ON KANDE_HEAD TO PROCEDURE MAKE_DOK_ID;
GRANT ALL ON DOK_NUMERDAJA TO PROCEDURE MAKE_DOK_ID;
GRANT USAGE ON EXCEPTION E_DOK_NUMBER TO PROCEDURE MAKE_DOK_ID;
GRANT EXECUTE ON PROCEDURE MAKE_DOK_ID TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT ALL ON DOK_NUMERDAJA TO TRIGGER DOK_TYYP_NUMERDAJA_AI;
