/* Company database: an article replaced by another wherever the company's
   tables name it, or deleted. The articles come from 052_articles.sql; the
   tables that name them from every script, also those of the optional parts
   (leasing, cash registers) that a company may add later, so the columns
   are found in the system tables when the procedure runs. */

/* The replacement or the deletion cannot be made; the text says why. */
CREATE EXCEPTION E_ARTIKLI_ASENDAMINE 'Artiklit ei saa asendada';
GRANT USAGE ON EXCEPTION E_ARTIKLI_ASENDAMINE TO ROLE ADMINN, ROLE ACCOUNTANT;

SET TERM ^ ;

/* Replaces the article OLD_ART_ID by NEW_ART_ID wherever it is named and
   deletes it; with an empty NEW_ART_ID only deletes it. Nothing happens when
   OLD_ART_ID is empty or the two are the same.
   A replacement moves every column that refers to ARTIKKEL by a foreign key
   and every text column ART_ID or BAAS_ART_ID of the company's tables. Where
   a unique key would let only one of the two articles stay (the price of a
   list, the quantities of a warehouse), the replacing article's row stays
   and the removed one's goes.
   A deletion takes along what the foreign keys delete with the article; a
   key that refuses it raises its error, and so does any row that still
   names the article without a key (a document row, a variant whose base it
   is): the caller's transaction then keeps nothing of it. */
CREATE PROCEDURE ASENDA_ARTIKKEL_LADU (OLD_ART_ID VARCHAR(20), NEW_ART_ID VARCHAR(20))
AS
DECLARE TABEL VARCHAR(63);
DECLARE VEERG VARCHAR(63);
DECLARE INDEKS VARCHAR(63);
DECLARE MUU VARCHAR(63);
DECLARE TINGIMUS VARCHAR(4000);
DECLARE KASUTUSES INTEGER;
BEGIN
  OLD_ART_ID = TRIM(COALESCE(OLD_ART_ID, ''));
  NEW_ART_ID = TRIM(COALESCE(NEW_ART_ID, ''));
  IF (OLD_ART_ID = '' OR OLD_ART_ID = NEW_ART_ID) THEN EXIT;
  IF (NOT EXISTS (SELECT 1 FROM ARTIKKEL WHERE ART_ID = :OLD_ART_ID)) THEN
    EXCEPTION E_ARTIKLI_ASENDAMINE 'Artiklit ''' || OLD_ART_ID || ''' ei ole';

  IF (NEW_ART_ID <> '') THEN
  BEGIN
    IF (NOT EXISTS (SELECT 1 FROM ARTIKKEL WHERE ART_ID = :NEW_ART_ID)) THEN
      EXCEPTION E_ARTIKLI_ASENDAMINE 'Asendavat artiklit ''' || NEW_ART_ID || ''' ei ole';
    /* A variant of the removed article does not become its own variant. */
    UPDATE ARTIKKEL SET BAAS_ART_ID = NULL WHERE ART_ID = :NEW_ART_ID AND BAAS_ART_ID = :OLD_ART_ID;

    FOR SELECT TRIM(RC.RDB$RELATION_NAME), TRIM(SEG.RDB$FIELD_NAME)
        FROM RDB$RELATION_CONSTRAINTS RC
        JOIN RDB$REF_CONSTRAINTS REF ON REF.RDB$CONSTRAINT_NAME = RC.RDB$CONSTRAINT_NAME
        JOIN RDB$RELATION_CONSTRAINTS UQ ON UQ.RDB$CONSTRAINT_NAME = REF.RDB$CONST_NAME_UQ
        JOIN RDB$INDEX_SEGMENTS SEG ON SEG.RDB$INDEX_NAME = RC.RDB$INDEX_NAME
        WHERE RC.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY' AND UQ.RDB$RELATION_NAME = 'ARTIKKEL'
        UNION
        SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME)
        FROM RDB$RELATION_FIELDS RF
        JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME
        JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE
        WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$VIEW_BLR IS NULL
          AND F.RDB$COMPUTED_BLR IS NULL AND F.RDB$FIELD_TYPE IN (14, 37)
          AND RF.RDB$FIELD_NAME IN ('ART_ID', 'BAAS_ART_ID')
        INTO :TABEL, :VEERG
    DO
    BEGIN
      IF (NOT (TABEL = 'ARTIKKEL' AND VEERG = 'ART_ID')) THEN
      BEGIN
        FOR SELECT TRIM(I.RDB$INDEX_NAME)
            FROM RDB$INDICES I
            JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME
            WHERE I.RDB$RELATION_NAME = :TABEL AND I.RDB$UNIQUE_FLAG = 1
              AND TRIM(S.RDB$FIELD_NAME) = :VEERG
            INTO :INDEKS
        DO
        BEGIN
          TINGIMUS = '';
          FOR SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$INDEX_SEGMENTS S
              WHERE S.RDB$INDEX_NAME = :INDEKS AND TRIM(S.RDB$FIELD_NAME) <> :VEERG
              INTO :MUU
          DO
            TINGIMUS = TINGIMUS || ' AND N."' || MUU || '" IS NOT DISTINCT FROM O."' || MUU || '"';
          EXECUTE STATEMENT ('DELETE FROM "' || TABEL || '" O WHERE O."' || VEERG || '" = ? AND EXISTS ('
              || 'SELECT 1 FROM "' || TABEL || '" N WHERE N."' || VEERG || '" = ?' || TINGIMUS || ')')
            (OLD_ART_ID, NEW_ART_ID)
            WITH CALLER PRIVILEGES;
        END
        EXECUTE STATEMENT ('UPDATE "' || TABEL || '" SET "' || VEERG || '" = ? WHERE "' || VEERG || '" = ?')
          (NEW_ART_ID, OLD_ART_ID)
          WITH CALLER PRIVILEGES;
      END
    END
  END

  DELETE FROM ARTIKKEL WHERE ART_ID = :OLD_ART_ID;

  IF (NEW_ART_ID = '') THEN
    FOR SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME)
        FROM RDB$RELATION_FIELDS RF
        JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME
        JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE
        WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$VIEW_BLR IS NULL
          AND F.RDB$COMPUTED_BLR IS NULL AND F.RDB$FIELD_TYPE IN (14, 37)
          AND RF.RDB$FIELD_NAME IN ('ART_ID', 'BAAS_ART_ID', 'ART_ID_RETSEPT')
        INTO :TABEL, :VEERG
    DO
    BEGIN
      EXECUTE STATEMENT ('SELECT COUNT(*) FROM "' || TABEL || '" WHERE "' || VEERG || '" = ?')
        (OLD_ART_ID)
        WITH CALLER PRIVILEGES
        INTO :KASUTUSES;
      IF (KASUTUSES > 0) THEN
        EXCEPTION E_ARTIKLI_ASENDAMINE 'Artikkel ''' || OLD_ART_ID || ''' on kasutusel (' || TABEL || ')';
    END
END^

/* The same for a company with a web shop and with the leasing module: their
   tables name articles by ART_ID, which the general replacement moves. */
CREATE PROCEDURE ASENDA_ARTIKKEL_WS (OLD_ART_ID VARCHAR(20), NEW_ART_ID VARCHAR(20))
AS
BEGIN
  EXECUTE PROCEDURE ASENDA_ARTIKKEL_LADU (:OLD_ART_ID, :NEW_ART_ID);
END^

CREATE PROCEDURE ASENDA_ARTIKKEL_LIIS (OLD_ART_ID VARCHAR(20), NEW_ART_ID VARCHAR(20))
AS
BEGIN
  EXECUTE PROCEDURE ASENDA_ARTIKKEL_LADU (:OLD_ART_ID, :NEW_ART_ID);
END^

SET TERM ; ^

GRANT ALL ON ARTIKKEL TO PROCEDURE ASENDA_ARTIKKEL_LADU;
GRANT USAGE ON EXCEPTION E_ARTIKLI_ASENDAMINE TO PROCEDURE ASENDA_ARTIKKEL_LADU;
GRANT EXECUTE ON PROCEDURE ASENDA_ARTIKKEL_LADU TO PROCEDURE ASENDA_ARTIKKEL_WS;
GRANT EXECUTE ON PROCEDURE ASENDA_ARTIKKEL_LADU TO PROCEDURE ASENDA_ARTIKKEL_LIIS;

GRANT EXECUTE ON PROCEDURE ASENDA_ARTIKKEL_LADU TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT EXECUTE ON PROCEDURE ASENDA_ARTIKKEL_WS TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT EXECUTE ON PROCEDURE ASENDA_ARTIKKEL_LIIS TO ROLE ADMINN, ROLE ACCOUNTANT;
