/* Company database: what the designed stock reports read of a warehouse
   document row besides what the documents already keep on it.

   L_DOK_READ: the transaction kind of the row's head (TEH_LIIK_KOOD, the
   documents' own copy: 119_ldocuments.sql), the row's sales-price sums in
   and out (SM_SISSE, SM_VALJA), its net and gross weight (NETOKAAL,
   BRUTOKAAL) and its quantity in the article's customs unit (KN_KOGUS). A
   row written without them takes the head's transaction kind (an insert
   has it from the documents' own trigger, which reads the head anyway; an
   update without one reads it here), the weights of its quantity by the
   article's unit weights and the customs quantity by the article's customs
   factor (1 when it has none); the sales-price sums stay empty until a
   writer gives them. The documents store a row when its article is entered
   and again when its quantity is: a row whose article or quantity changes
   takes the weights and customs quantity of the new one, unless the same
   statement gives them, and a row whose article and quantity stay keeps
   what it had where the statement gives nothing. */

ALTER TABLE L_DOK_READ
  ADD SM_SISSE       NUMERIC(18,4),
  ADD SM_VALJA       NUMERIC(18,4),
  ADD NETOKAAL       NUMERIC(18,4),
  ADD BRUTOKAAL      NUMERIC(18,4),
  ADD KN_KOGUS       NUMERIC(18,4);

SET TERM ^ ;

CREATE TRIGGER L_DOK_READ_BI_ARU FOR L_DOK_READ ACTIVE BEFORE INSERT OR UPDATE POSITION 1 AS
DECLARE V_NETO NUMERIC(18,4);
DECLARE V_BRUTO NUMERIC(18,4);
DECLARE V_KOEF NUMERIC(18,6);
BEGIN
  IF (NEW.TEH_LIIK_KOOD IS NULL) THEN
    SELECT H.TEH_LIIK_KOOD FROM L_DOK_HEAD H WHERE H.L_DOK_HEAD_ID = NEW.L_DOK_HEAD_ID
      INTO NEW.TEH_LIIK_KOOD;
  IF (UPDATING) THEN
  BEGIN
    IF (NEW.KOGUS IS NOT DISTINCT FROM OLD.KOGUS AND NEW.ART_ID IS NOT DISTINCT FROM OLD.ART_ID) THEN
    BEGIN
      NEW.NETOKAAL = COALESCE(NEW.NETOKAAL, OLD.NETOKAAL);
      NEW.BRUTOKAAL = COALESCE(NEW.BRUTOKAAL, OLD.BRUTOKAAL);
      NEW.KN_KOGUS = COALESCE(NEW.KN_KOGUS, OLD.KN_KOGUS);
      EXIT;
    END
    IF (NEW.NETOKAAL IS NOT DISTINCT FROM OLD.NETOKAAL) THEN NEW.NETOKAAL = NULL;
    IF (NEW.BRUTOKAAL IS NOT DISTINCT FROM OLD.BRUTOKAAL) THEN NEW.BRUTOKAAL = NULL;
    IF (NEW.KN_KOGUS IS NOT DISTINCT FROM OLD.KN_KOGUS) THEN NEW.KN_KOGUS = NULL;
  END
  IF (NEW.ART_ID IS NOT NULL AND (NEW.NETOKAAL IS NULL OR NEW.BRUTOKAAL IS NULL OR NEW.KN_KOGUS IS NULL)) THEN
  BEGIN
    SELECT A.YHIKU_NETOKAAL, A.YHIKU_BRUTOKAAL, A.KN_YHIK_KOEF FROM ARTIKKEL A WHERE A.ART_ID = NEW.ART_ID
      INTO :V_NETO, :V_BRUTO, :V_KOEF;
    IF (NEW.NETOKAAL IS NULL) THEN NEW.NETOKAAL = NEW.KOGUS * V_NETO;
    IF (NEW.BRUTOKAAL IS NULL) THEN NEW.BRUTOKAAL = NEW.KOGUS * V_BRUTO;
    IF (NEW.KN_KOGUS IS NULL) THEN NEW.KN_KOGUS = NEW.KOGUS * COALESCE(V_KOEF, 1);
  END
END^

SET TERM ; ^

GRANT SELECT ON L_DOK_HEAD TO TRIGGER L_DOK_READ_BI_ARU;
GRANT SELECT ON ARTIKKEL TO TRIGGER L_DOK_READ_BI_ARU;
