/* Company database: the life of cash documents (R_DOK, made in
   064_warehouses.sql). A cash document is one head without rows; its
   versions live as the warehouse documents' do (119_ldocuments.sql): the
   document module asks these procedures for a new document, an editing
   version, the cancellation of an edit, a confirmation or a deletion, and
   opens the version they name. Each procedure does its whole work in the
   caller's transaction.

   Versions of one document share DOK_TYYP_KOOD and DOK_NR; each version is
   a head of its own. STATE of a head:
     0 valid, 1 corrected (a later version replaced it), 2 deleted,
     3 an editing version of a valid document,
     4 the valid version while an editing version of it exists,
     5 a new document not confirmed yet.
   A document has at most one version in 0 or 4 and at most one in 3 or 5.

   Result codes (negative values are refusals; nothing is changed then):
     -2 the version is not in a state the operation works on,
     -4 the document is being edited (an editing version exists, or another
        transaction holds it),
     -5 no such version, -6 deleted, -7 corrected,
     -8 credited: KREDITEERITUD_ID names a crediting cash document that
        lives.

   Rules:
   - UUS_R_DOK: a head in state 5, VERSIOON 1, dated today, in the base
     currency of today. DOK_NR 0 takes the next number of the type (above
     every number the type's cash documents and entries carry); a number
     above 0 is taken as given unless the type has it already. A family id
     of 0 starts a new family: the document's own id. A new document
     dropped again (cancelled or deleted) gives back its number when it was
     the last one given (DOK_NR_TAGASI).
   - EDIT_R_DOK: only a valid version (0) that no living document credits
     is edited. It goes to 4, and a copy of its head becomes version
     VERSIOON + 1 in state 3, made by the caller now.
   - CANCEL_R_DOK: a version in 3 is dropped and the version in 4 is valid
     again (its id is returned); a new document (5) is dropped and 0
     returned. Any other version is left as it is and its own id returned;
     0 when there is no such head.
   - POST_R_DOK: a version in 3 or 5 becomes valid; the version in 4
     becomes 1. The module reads no result, so a refusal raises E_R_DOK.
   - KUSTUTA_R_DOK: a valid version (0) goes to 2, DELETED and DELETED_BY
     set. An editing version (3) deletes the document: it is dropped and
     the version in 4 goes to 2. A new document (5) was never valid and is
     dropped. A lock met on the way gives -4 and undoes what was done. */

CREATE SEQUENCE GEN_R_DOK_HEAD_ID;
GRANT USAGE ON SEQUENCE GEN_R_DOK_HEAD_ID TO ROLE ADMINN, ROLE ACCOUNTANT;

CREATE EXCEPTION E_R_DOK 'Kassadokumendi viga';
GRANT USAGE ON EXCEPTION E_R_DOK TO ROLE ADMINN, ROLE ACCOUNTANT;

SET TERM ^ ;

/* Keys written by hand (imports, the demonstration company) move the
   sequence past them, so that the procedures never draw a key in use. */
CREATE TRIGGER R_DOK_BI FOR R_DOK ACTIVE BEFORE INSERT POSITION 0 AS
DECLARE V INTEGER;
BEGIN
  IF (NEW.R_DOK_HEAD_ID IS NULL) THEN
    NEW.R_DOK_HEAD_ID = NEXT VALUE FOR GEN_R_DOK_HEAD_ID;
  ELSE
  BEGIN
    V = GEN_ID(GEN_R_DOK_HEAD_ID, 0);
    IF (NEW.R_DOK_HEAD_ID > V) THEN V = GEN_ID(GEN_R_DOK_HEAD_ID, NEW.R_DOK_HEAD_ID - V);
  END
END^

/* -8 of the header when a living cash document credits the version; 0
   otherwise. */
CREATE PROCEDURE R_DOK_SEOSED (R_DOK_HEAD_ID INTEGER)
RETURNS (TULEMUS INTEGER)
AS
DECLARE V_KREDIT INTEGER;
BEGIN
  TULEMUS = 0;
  SELECT H.KREDITEERITUD_ID FROM R_DOK H WHERE H.R_DOK_HEAD_ID = :R_DOK_HEAD_ID INTO :V_KREDIT;
  IF (V_KREDIT > 0 AND EXISTS (
      SELECT 1 FROM R_DOK K JOIN R_DOK A ON A.DOK_TYYP_KOOD = K.DOK_TYYP_KOOD AND A.DOK_NR = K.DOK_NR
       WHERE K.R_DOK_HEAD_ID = :V_KREDIT AND A.STATE IN (0, 3, 4, 5))) THEN
    TULEMUS = -8;
END^

/* The version in 4 of the document that R_DOK_HEAD_ID belongs to; null
   when it has none. */
CREATE PROCEDURE R_DOK_KEHTIV (R_DOK_HEAD_ID INTEGER)
RETURNS (KEHTIV_ID INTEGER)
AS
BEGIN
  KEHTIV_ID = NULL;
  SELECT FIRST 1 A.R_DOK_HEAD_ID FROM R_DOK H JOIN R_DOK A
      ON A.DOK_TYYP_KOOD = H.DOK_TYYP_KOOD AND A.DOK_NR = H.DOK_NR
   WHERE H.R_DOK_HEAD_ID = :R_DOK_HEAD_ID AND A.STATE = 4
    INTO :KEHTIV_ID;
END^

/* A new document: see the header. */
CREATE PROCEDURE UUS_R_DOK (DOK_NR INTEGER, DOK_TYYP_KOOD CHAR(10), DOK_PEREKOND_ID INTEGER,
  TEH_LIIK_KOOD CHAR(10))
RETURNS (R_DOK_HEAD_ID INTEGER)
AS
DECLARE V_NR INTEGER;
DECLARE V_SUURIM INTEGER;
BEGIN
  IF (COALESCE(TRIM(DOK_TYYP_KOOD), '') = '') THEN
    EXCEPTION E_R_DOK 'Kassadokumendi dokumendi tüüp puudub';
  V_NR = COALESCE(DOK_NR, 0);
  IF (V_NR < 0) THEN
    EXCEPTION E_R_DOK 'Kassadokumendi number ei saa olla negatiivne';
  IF (V_NR = 0) THEN
  BEGIN
    SELECT N.NEW_ID FROM MAKE_DOK_ID(:DOK_TYYP_KOOD) N INTO :V_NR;
    SELECT FIRST 1 H.DOK_NR FROM R_DOK H
     WHERE H.DOK_TYYP_KOOD = :DOK_TYYP_KOOD AND H.DOK_NR IS NOT NULL
     ORDER BY H.DOK_TYYP_KOOD DESC, H.DOK_NR DESC INTO :V_SUURIM;
    EXECUTE PROCEDURE DOK_NR_SUURIMA_JARGI :DOK_TYYP_KOOD, :V_NR, :V_SUURIM RETURNING_VALUES :V_NR;
  END
  ELSE IF (EXISTS (SELECT 1 FROM R_DOK H WHERE H.DOK_TYYP_KOOD = :DOK_TYYP_KOOD AND H.DOK_NR = :V_NR)) THEN
    EXCEPTION E_R_DOK 'Kassadokument ' || TRIM(DOK_TYYP_KOOD) || ' ' || V_NR || ' on juba olemas';
  R_DOK_HEAD_ID = NEXT VALUE FOR GEN_R_DOK_HEAD_ID;
  INSERT INTO R_DOK (R_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, DOK_PEREKOND_ID, VERSIOON, STATE,
    MADE, MADE_BY, DOK_KUUP, VAL_KOOD)
  VALUES (:R_DOK_HEAD_ID, :V_NR, :DOK_TYYP_KOOD, :TEH_LIIK_KOOD,
    IIF(COALESCE(:DOK_PEREKOND_ID, 0) = 0, :R_DOK_HEAD_ID, :DOK_PEREKOND_ID), 1, 5, CURRENT_TIMESTAMP,
    CURRENT_USER, CURRENT_DATE, IIF(CURRENT_DATE >= DATE '2011-01-01', 'EUR', 'EEK'));
  SUSPEND;
END^

/* An editing version: see the header. */
CREATE PROCEDURE EDIT_R_DOK (R_DOK_HEAD_ID INTEGER)
RETURNS (NEW_ID INTEGER)
AS
DECLARE V_STATE INTEGER;
BEGIN
  SELECT H.STATE FROM R_DOK H WHERE H.R_DOK_HEAD_ID = :R_DOK_HEAD_ID INTO :V_STATE;
  EXECUTE PROCEDURE DOK_SEISU_KEELD :V_STATE RETURNING_VALUES :NEW_ID;
  IF (NEW_ID IS NULL) THEN
    IF (V_STATE <> 0) THEN NEW_ID = -2;
    ELSE
      EXECUTE PROCEDURE R_DOK_SEOSED :R_DOK_HEAD_ID RETURNING_VALUES :NEW_ID;
  IF (NEW_ID = 0) THEN
  BEGIN
    /* The inner block has no handler of its own: a lock met inside it
       undoes the whole block before the handler below answers -4. */
    BEGIN
      /* The state change claims the document. */
      UPDATE R_DOK H SET H.STATE = 4 WHERE H.R_DOK_HEAD_ID = :R_DOK_HEAD_ID AND H.STATE = 0;
      IF (ROW_COUNT = 0) THEN EXCEPTION E_R_DOK 'Dokument on redigeerimisel';
      NEW_ID = NEXT VALUE FOR GEN_R_DOK_HEAD_ID;
      INSERT INTO R_DOK (R_DOK_HEAD_ID, DOK_NR, DOK_SEERIA, DOK_TYYP_KOOD, TEH_LIIK_KOOD, DOK_KUUP,
        MAKSUSTAMIS_KUUP, PART_ID, LAHTE_KASSA, SIHT_KASSA, VAL_KOOD, SUMMA, SULARAHA, SELGITUS,
        VIITENUMBER, SEOTUD_L_DOK, KREDITEERITUD_ID, ALUSDOK_ID, ALUSDOK_KLASS, DOK_PEREKOND_ID, RES_OPT,
        RES_V_ID, RES_LAEK_ID, KANDE_HEAD_ID, VERSIOON, STATE, MADE, MADE_BY)
      SELECT :NEW_ID, H.DOK_NR, H.DOK_SEERIA, H.DOK_TYYP_KOOD, H.TEH_LIIK_KOOD, H.DOK_KUUP,
        H.MAKSUSTAMIS_KUUP, H.PART_ID, H.LAHTE_KASSA, H.SIHT_KASSA, H.VAL_KOOD, H.SUMMA, H.SULARAHA,
        H.SELGITUS, H.VIITENUMBER, H.SEOTUD_L_DOK, H.KREDITEERITUD_ID, H.ALUSDOK_ID, H.ALUSDOK_KLASS,
        H.DOK_PEREKOND_ID, H.RES_OPT, H.RES_V_ID, H.RES_LAEK_ID, H.KANDE_HEAD_ID, H.VERSIOON + 1, 3,
        CURRENT_TIMESTAMP, CURRENT_USER
      FROM R_DOK H WHERE H.R_DOK_HEAD_ID = :R_DOK_HEAD_ID;
    END
    WHEN EXCEPTION E_R_DOK, GDSCODE lock_conflict, GDSCODE update_conflict, GDSCODE deadlock,
      GDSCODE lock_timeout DO
      NEW_ID = -4;
  END
  SUSPEND;
END^

/* Drops an editing version or a new document: see the header. */
CREATE PROCEDURE CANCEL_R_DOK (R_DOK_HEAD_ID INTEGER)
RETURNS (PREV_ID INTEGER)
AS
DECLARE V_STATE INTEGER;
DECLARE V_NR INTEGER;
DECLARE V_TYYP CHAR(10);
BEGIN
  SELECT H.STATE, H.DOK_NR, H.DOK_TYYP_KOOD FROM R_DOK H WHERE H.R_DOK_HEAD_ID = :R_DOK_HEAD_ID
    INTO :V_STATE, :V_NR, :V_TYYP;
  IF (V_STATE IS NULL) THEN PREV_ID = 0;
  ELSE IF (V_STATE IN (3, 5)) THEN
  BEGIN
    PREV_ID = NULL;
    IF (V_STATE = 3) THEN
      EXECUTE PROCEDURE R_DOK_KEHTIV :R_DOK_HEAD_ID RETURNING_VALUES :PREV_ID;
    DELETE FROM R_DOK H WHERE H.R_DOK_HEAD_ID = :R_DOK_HEAD_ID;
    IF (V_STATE = 5 AND NOT EXISTS (SELECT 1 FROM R_DOK H WHERE H.DOK_TYYP_KOOD = :V_TYYP
                                     AND H.DOK_NR = :V_NR)) THEN
      EXECUTE PROCEDURE DOK_NR_TAGASI :V_TYYP, :V_NR;
    IF (PREV_ID IS NOT NULL) THEN
      UPDATE R_DOK H SET H.STATE = 0 WHERE H.R_DOK_HEAD_ID = :PREV_ID;
    PREV_ID = COALESCE(PREV_ID, 0);
  END
  ELSE
    PREV_ID = R_DOK_HEAD_ID;
  SUSPEND;
END^

/* Confirms an editing version or a new document: see the header. */
CREATE PROCEDURE POST_R_DOK (R_DOK_HEAD_ID INTEGER)
AS
DECLARE V_STATE INTEGER;
DECLARE V_PREV INTEGER;
BEGIN
  SELECT H.STATE FROM R_DOK H WHERE H.R_DOK_HEAD_ID = :R_DOK_HEAD_ID INTO :V_STATE;
  IF (V_STATE IS NULL) THEN
    EXCEPTION E_R_DOK 'Kassadokumenti ' || COALESCE(R_DOK_HEAD_ID, '') || ' ei ole';
  IF (V_STATE NOT IN (3, 5)) THEN
    EXCEPTION E_R_DOK 'Kinnitada saab ainult uut või redigeerimisel kassadokumenti';
  V_PREV = NULL;
  IF (V_STATE = 3) THEN
    EXECUTE PROCEDURE R_DOK_KEHTIV :R_DOK_HEAD_ID RETURNING_VALUES :V_PREV;
  IF (V_PREV IS NOT NULL) THEN
    UPDATE R_DOK H SET H.STATE = 1 WHERE H.R_DOK_HEAD_ID = :V_PREV;
  UPDATE R_DOK H SET H.STATE = 0 WHERE H.R_DOK_HEAD_ID = :R_DOK_HEAD_ID;
END^

/* Deletes a document: see the header. */
CREATE PROCEDURE KUSTUTA_R_DOK (HEAD_ID INTEGER)
RETURNS (DELETE_RESULT INTEGER)
AS
DECLARE V_STATE INTEGER;
DECLARE V_KEHTIV INTEGER;
DECLARE V_NR INTEGER;
DECLARE V_TYYP CHAR(10);
BEGIN
  SELECT H.STATE, H.DOK_NR, H.DOK_TYYP_KOOD FROM R_DOK H WHERE H.R_DOK_HEAD_ID = :HEAD_ID
    INTO :V_STATE, :V_NR, :V_TYYP;
  V_KEHTIV = NULL;
  EXECUTE PROCEDURE DOK_SEISU_KEELD :V_STATE RETURNING_VALUES :DELETE_RESULT;
  IF (DELETE_RESULT IS NULL) THEN
    IF (V_STATE = 5) THEN DELETE_RESULT = 0;
    ELSE
  BEGIN
    /* The valid version: this one, or the one that this edit corrects. */
    IF (V_STATE = 0) THEN V_KEHTIV = HEAD_ID;
    ELSE
      EXECUTE PROCEDURE R_DOK_KEHTIV :HEAD_ID RETURNING_VALUES :V_KEHTIV;
    DELETE_RESULT = 0;
    IF (V_KEHTIV IS NOT NULL) THEN
      EXECUTE PROCEDURE R_DOK_SEOSED :V_KEHTIV RETURNING_VALUES :DELETE_RESULT;
  END
  IF (DELETE_RESULT = 0) THEN
  BEGIN
    /* No handler in the inner block: a lock met inside it undoes all of
       it, so the document is deleted whole or not at all. */
    BEGIN
      IF (V_STATE IN (3, 5)) THEN
        DELETE FROM R_DOK H WHERE H.R_DOK_HEAD_ID = :HEAD_ID;
      IF (V_STATE = 5 AND NOT EXISTS (SELECT 1 FROM R_DOK H WHERE H.DOK_TYYP_KOOD = :V_TYYP
                                       AND H.DOK_NR = :V_NR)) THEN
        EXECUTE PROCEDURE DOK_NR_TAGASI :V_TYYP, :V_NR;
      IF (V_KEHTIV IS NOT NULL) THEN
        UPDATE R_DOK H SET H.STATE = 2, H.DELETED = CURRENT_TIMESTAMP, H.DELETED_BY = CURRENT_USER
         WHERE H.R_DOK_HEAD_ID = :V_KEHTIV;
    END
    WHEN GDSCODE lock_conflict, GDSCODE update_conflict, GDSCODE deadlock, GDSCODE lock_timeout DO
      DELETE_RESULT = -4;
  END
  SUSPEND;
END^

SET TERM ; ^

GRANT USAGE ON SEQUENCE GEN_R_DOK_HEAD_ID TO TRIGGER R_DOK_BI;

GRANT SELECT ON R_DOK TO PROCEDURE R_DOK_SEOSED;
GRANT SELECT ON R_DOK TO PROCEDURE R_DOK_KEHTIV;

GRANT EXECUTE ON PROCEDURE DOK_NR_TAGASI TO PROCEDURE CANCEL_R_DOK, PROCEDURE KUSTUTA_R_DOK;
GRANT ALL ON R_DOK TO PROCEDURE UUS_R_DOK;
GRANT ALL ON DOK_NUMERDAJA TO PROCEDURE UUS_R_DOK;
GRANT EXECUTE ON PROCEDURE MAKE_DOK_ID TO PROCEDURE UUS_R_DOK;
GRANT EXECUTE ON PROCEDURE DOK_NR_SUURIMA_JARGI TO PROCEDURE UUS_R_DOK;
GRANT EXECUTE ON PROCEDURE DOK_SEISU_KEELD TO PROCEDURE EDIT_R_DOK, PROCEDURE KUSTUTA_R_DOK;
GRANT USAGE ON SEQUENCE GEN_R_DOK_HEAD_ID TO PROCEDURE UUS_R_DOK;
GRANT USAGE ON EXCEPTION E_R_DOK TO PROCEDURE UUS_R_DOK;

GRANT ALL ON R_DOK TO PROCEDURE EDIT_R_DOK;
GRANT USAGE ON SEQUENCE GEN_R_DOK_HEAD_ID TO PROCEDURE EDIT_R_DOK;
GRANT USAGE ON EXCEPTION E_R_DOK TO PROCEDURE EDIT_R_DOK;
GRANT EXECUTE ON PROCEDURE R_DOK_SEOSED TO PROCEDURE EDIT_R_DOK;

GRANT ALL ON R_DOK TO PROCEDURE CANCEL_R_DOK;
GRANT EXECUTE ON PROCEDURE R_DOK_KEHTIV TO PROCEDURE CANCEL_R_DOK;

GRANT ALL ON R_DOK TO PROCEDURE POST_R_DOK;
GRANT USAGE ON EXCEPTION E_R_DOK TO PROCEDURE POST_R_DOK;
GRANT EXECUTE ON PROCEDURE R_DOK_KEHTIV TO PROCEDURE POST_R_DOK;

GRANT ALL ON R_DOK TO PROCEDURE KUSTUTA_R_DOK;
GRANT EXECUTE ON PROCEDURE R_DOK_SEOSED TO PROCEDURE KUSTUTA_R_DOK;
GRANT EXECUTE ON PROCEDURE R_DOK_KEHTIV TO PROCEDURE KUSTUTA_R_DOK;

GRANT EXECUTE ON PROCEDURE UUS_R_DOK TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT EXECUTE ON PROCEDURE EDIT_R_DOK TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT EXECUTE ON PROCEDURE CANCEL_R_DOK TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT EXECUTE ON PROCEDURE POST_R_DOK TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT EXECUTE ON PROCEDURE KUSTUTA_R_DOK TO ROLE ADMINN, ROLE ACCOUNTANT;
