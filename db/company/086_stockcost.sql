/* Company database: the stock cost and the sales price of an article, as the
   posting descriptions of warehouse documents and invoices ask for them.

   Costs are kept in the company's base currency: the rates live in the
   common database, so the currency parameters are accepted for the callers'
   sake and a price is taken only from a source in that currency (or one that
   names none).

   Only rows of valid or new documents that change stock count
   (L_DOK_READ.STATE 0 or 5, MUUDAB_LADU 1), as the batch finder counts them. The cost of one unit is the weighted average of the priced
   receipts (SOETUS_SISSE) into the warehouse up to the date, of the batch
   when one is named.

   ART_SOETUS_SUMMA_INT(article, warehouse, date, quantity, row id, stock-count
   act, batch, currency[, return flag, partner]) -> KOKKU_SUMMA, the cost of the
   quantity, never negative, or a code:
     -1 unknown article, -2 the article has no stock cost (not stocked, or
     charged directly to expense), -3 unknown warehouse, -4 the quantity
     exceeds the stock on hand (for a customer's return: what was sold to the
     partner), -5 the article is on an open stock count of the warehouse
     dated on or before the date (other than the act the row belongs to);
     the warehouse's other articles are costed as ever.
   The row being costed (row id) is left out of the stock it is measured
   against, so an edited row does not count itself.

   TAGASTATUD_ART_SOETUS_SUMMA(article, date, quantity, partner, batch,
   currency) -> KOKKU_SUMMA and YHE_HIND of goods a customer returns, at the
   average cost of the article's receipts up to the date; codes -1 unknown
   article, -2 no stock cost, -3 unknown partner, -4 more than was sold to
   the partner. A null batch means any batch.

   ART_MYYGI_HIND(article, partner, currency, date, quantity, three keys kept
   for other price rules, price list) -> HIND: the partner's special price in
   force on the date for the quantity, else the price of the price list (the
   one given, else the partner's, else the default list in use on the date;
   of several, the one whose use began last, then the smallest HK_ID, as
   the price-list calculation chooses), else the article's base price; no row when none of them is in the
   currency. KOGUSEST is 1 where the partner has a special price for the
   article in force on the date in the currency, at any quantity, so that
   another quantity may be priced otherwise; at 0 the price holds for
   every quantity and a caller that asked once need not ask again. */

SET TERM ^ ;

CREATE PROCEDURE ART_SOETUS_SUMMA_INT (
  ART_ID        VARCHAR(20),
  LADU          INTEGER,
  KUUP          DATE,
  KOGUS         DOUBLE PRECISION,
  L_DOK_READ_ID INTEGER,
  INV_PAIS_ID   INTEGER,
  SN_NUM        VARCHAR(40),
  VAL_KOOD      VARCHAR(3),
  TAGASTUS      SMALLINT = 0,
  PART_ID       INTEGER = NULL)
RETURNS (KOKKU_SUMMA DOUBLE PRECISION)
AS
DECLARE LADUSTATUD INTEGER;
DECLARE MEETOD SMALLINT;
DECLARE SISSE DOUBLE PRECISION;
DECLARE SISSE_SUMMA DOUBLE PRECISION;
DECLARE VALJA DOUBLE PRECISION;
DECLARE KESKMINE DOUBLE PRECISION;
DECLARE PARTII VARCHAR(40);
BEGIN
  PARTII = TRIM(COALESCE(SN_NUM, ''));
  SELECT A.LADUSTATUD, A.ARVESTUS_MEETOD FROM ARTIKKEL A WHERE A.ART_ID = :ART_ID
    INTO :LADUSTATUD, :MEETOD;
  IF (ROW_COUNT = 0) THEN
  BEGIN
    KOKKU_SUMMA = -1;
    SUSPEND;
    EXIT;
  END
  IF (NOT EXISTS (SELECT 1 FROM OMA_LADU L WHERE L.OMA_LADU_ID = :LADU)) THEN
  BEGIN
    KOKKU_SUMMA = -3;
    SUSPEND;
    EXIT;
  END
  IF (COALESCE(LADUSTATUD, 0) = 0 OR COALESCE(MEETOD, 0) = 1) THEN
  BEGIN
    KOKKU_SUMMA = -2;
    SUSPEND;
    EXIT;
  END
  IF (EXISTS (SELECT 1 FROM INV_PAIS I
               WHERE I.OMA_LADU_ID = :LADU AND COALESCE(I.KINNITATUD, 0) = 0
                 AND I.DELETED IS NULL AND I.ARV_KUUP <= :KUUP
                 AND I.INV_PAIS_ID <> COALESCE(:INV_PAIS_ID, 0)
                 AND EXISTS (SELECT 1 FROM INV_READ C
                              WHERE C.INV_PAIS_ID = I.INV_PAIS_ID AND C.ART_ID = :ART_ID
                                AND C.DELETED IS NULL))) THEN
  BEGIN
    KOKKU_SUMMA = -5;
    SUSPEND;
    EXIT;
  END

  SELECT COALESCE(SUM(R.KOGUS), 0), COALESCE(SUM(R.KOGUS * R.SOETUS_SISSE), 0)
    FROM L_DOK_READ R
   WHERE R.ART_ID = :ART_ID AND R.SIHT_LADU = :LADU AND R.DOK_KUUP <= :KUUP
     AND R.STATE IN (0, 5) AND R.MUUDAB_LADU = 1 AND R.SOETUS_SISSE IS NOT NULL
     AND R.L_DOK_READ_ID <> COALESCE(:L_DOK_READ_ID, 0)
     AND (:PARTII = '' OR R.SN_NUM = :PARTII)
    INTO :SISSE, :SISSE_SUMMA;
  KESKMINE = 0;
  IF (SISSE > 0) THEN KESKMINE = SISSE_SUMMA / SISSE;

  IF (KOGUS < 0 AND COALESCE(TAGASTUS, 0) = 1 AND PART_ID IS NOT NULL) THEN
  BEGIN
    /* A customer's return: no more than was sold to the partner. */
    SELECT COALESCE(SUM(R.KOGUS), 0) FROM L_DOK_READ R
     WHERE R.ART_ID = :ART_ID AND R.LAHTE_LADU = :LADU AND R.SIHT_LADU IS NULL
       AND R.PART_ID = :PART_ID AND R.DOK_KUUP <= :KUUP
       AND R.STATE IN (0, 5) AND R.MUUDAB_LADU = 1
       AND R.L_DOK_READ_ID <> COALESCE(:L_DOK_READ_ID, 0)
       AND (:PARTII = '' OR R.SN_NUM = :PARTII)
      INTO :VALJA;
    IF (-KOGUS > VALJA) THEN KOKKU_SUMMA = -4;
    ELSE KOKKU_SUMMA = ROUND(KESKMINE * -KOGUS, 4);
    SUSPEND;
    EXIT;
  END

  IF (KOGUS > 0) THEN
  BEGIN
    SELECT COALESCE(SUM(IIF(R.SIHT_LADU = :LADU, R.KOGUS, 0)), 0)
         - COALESCE(SUM(IIF(R.LAHTE_LADU = :LADU, R.KOGUS, 0)), 0)
      FROM L_DOK_READ R
     WHERE R.ART_ID = :ART_ID AND (R.SIHT_LADU = :LADU OR R.LAHTE_LADU = :LADU)
       AND R.DOK_KUUP <= :KUUP AND R.STATE IN (0, 5) AND R.MUUDAB_LADU = 1
       AND R.L_DOK_READ_ID <> COALESCE(:L_DOK_READ_ID, 0)
       AND (:PARTII = '' OR R.SN_NUM = :PARTII)
      INTO :VALJA;
    IF (KOGUS > VALJA) THEN
    BEGIN
      KOKKU_SUMMA = -4;
      SUSPEND;
      EXIT;
    END
  END
  KOKKU_SUMMA = ROUND(KESKMINE * ABS(KOGUS), 4);
  SUSPEND;
END^

CREATE PROCEDURE TAGASTATUD_ART_SOETUS_SUMMA (
  ART_ID   VARCHAR(20),
  KUUP     DATE,
  KOGUS    DOUBLE PRECISION,
  PART_ID  INTEGER,
  SN_NUM   VARCHAR(40),
  VAL_KOOD VARCHAR(3))
RETURNS (KOKKU_SUMMA DOUBLE PRECISION, YHE_HIND DOUBLE PRECISION)
AS
DECLARE LADUSTATUD INTEGER;
DECLARE MEETOD SMALLINT;
DECLARE SISSE DOUBLE PRECISION;
DECLARE SISSE_SUMMA DOUBLE PRECISION;
DECLARE MYYDUD DOUBLE PRECISION;
DECLARE PARTII VARCHAR(40);
BEGIN
  SELECT A.LADUSTATUD, A.ARVESTUS_MEETOD FROM ARTIKKEL A WHERE A.ART_ID = :ART_ID
    INTO :LADUSTATUD, :MEETOD;
  IF (ROW_COUNT = 0) THEN KOKKU_SUMMA = -1;
  ELSE IF (COALESCE(LADUSTATUD, 0) = 0 OR COALESCE(MEETOD, 0) = 1) THEN KOKKU_SUMMA = -2;
  ELSE IF (NOT EXISTS (SELECT 1 FROM PARTNER P WHERE P.PART_ID = :PART_ID)) THEN KOKKU_SUMMA = -3;
  IF (KOKKU_SUMMA IS NOT NULL) THEN
  BEGIN
    YHE_HIND = KOKKU_SUMMA;
    SUSPEND;
    EXIT;
  END

  PARTII = TRIM(COALESCE(SN_NUM, ''));
  SELECT COALESCE(SUM(R.KOGUS), 0) FROM L_DOK_READ R
   WHERE R.ART_ID = :ART_ID AND R.PART_ID = :PART_ID AND R.LAHTE_LADU IS NOT NULL
     AND R.SIHT_LADU IS NULL AND R.DOK_KUUP <= :KUUP AND R.STATE IN (0, 5) AND R.MUUDAB_LADU = 1
     AND (:PARTII = '' OR R.SN_NUM = :PARTII)
    INTO :MYYDUD;
  IF (ABS(KOGUS) > MYYDUD) THEN
  BEGIN
    KOKKU_SUMMA = -4;
    YHE_HIND = -4;
    SUSPEND;
    EXIT;
  END

  SELECT COALESCE(SUM(R.KOGUS), 0), COALESCE(SUM(R.KOGUS * R.SOETUS_SISSE), 0)
    FROM L_DOK_READ R
   WHERE R.ART_ID = :ART_ID AND R.SIHT_LADU IS NOT NULL AND R.DOK_KUUP <= :KUUP
     AND R.STATE IN (0, 5) AND R.MUUDAB_LADU = 1 AND R.SOETUS_SISSE IS NOT NULL
     AND (:PARTII = '' OR R.SN_NUM = :PARTII)
    INTO :SISSE, :SISSE_SUMMA;
  YHE_HIND = 0;
  IF (SISSE > 0) THEN YHE_HIND = ROUND(SISSE_SUMMA / SISSE, 4);
  KOKKU_SUMMA = ROUND(YHE_HIND * ABS(KOGUS), 4);
  SUSPEND;
END^

CREATE PROCEDURE ART_MYYGI_HIND (
  ART_ID   VARCHAR(20),
  PART_ID  INTEGER,
  VAL_KOOD VARCHAR(3),
  KUUP     DATE,
  KOGUS    DOUBLE PRECISION,
  VOTI1    INTEGER,
  VOTI2    INTEGER,
  VOTI3    INTEGER,
  HK_ID    INTEGER)
RETURNS (HIND DOUBLE PRECISION, KOGUSEST SMALLINT)
AS
DECLARE LIST INTEGER;
DECLARE BAASHIND DOUBLE PRECISION;
DECLARE SOODUS DOUBLE PRECISION;
DECLARE ART_VAL VARCHAR(3);
DECLARE KOGUSELE SMALLINT;
BEGIN
  SELECT A.BAASHIND, A.VAL_KOOD FROM ARTIKKEL A WHERE A.ART_ID = :ART_ID INTO :BAASHIND, :ART_VAL;
  IF (ROW_COUNT = 0) THEN EXIT;

  KOGUSEST = 0;
  IF (COALESCE(PART_ID, 0) > 0) THEN
  BEGIN
    /* The special prices in force come in one statement, those for this
       quantity first: none for it, but one from a larger quantity on,
       still says that that quantity is priced otherwise. */
    SELECT FIRST 1 E.HIND, E.SOODUSTUS, IIF(COALESCE(E.MIN_KOGUS, 0) <= COALESCE(:KOGUS, 0), 1, 0)
      FROM PART_ART_ERIHIND E
     WHERE E.PART_ID = :PART_ID AND E.ART_ID = :ART_ID
       AND (E.KEHTIV_ALATES IS NULL OR E.KEHTIV_ALATES <= :KUUP)
       AND (E.KEHTIV_KUNI IS NULL OR E.KEHTIV_KUNI >= :KUUP)
       AND (E.VAL_KOOD IS NULL OR E.VAL_KOOD = :VAL_KOOD)
     ORDER BY IIF(COALESCE(E.MIN_KOGUS, 0) <= COALESCE(:KOGUS, 0), 0, 1),
              COALESCE(E.MIN_KOGUS, 0) DESC, E.KEHTIV_ALATES DESC NULLS LAST
      INTO :HIND, :SOODUS, :KOGUSELE;
    IF (ROW_COUNT = 1) THEN KOGUSEST = 1;
    IF (KOGUSELE = 1) THEN
    BEGIN
      IF (HIND IS NULL AND SOODUS IS NOT NULL
          AND (ART_VAL IS NULL OR ART_VAL = VAL_KOOD)) THEN
        HIND = ROUND(BAASHIND * (100 - SOODUS) / 100, 4);
      IF (HIND IS NOT NULL) THEN
      BEGIN
        SUSPEND;
        EXIT;
      END
    END
  END

  HIND = NULL;
  /* An article on no price list is priced by none: which list would be
     asked (the partner's, the default one) is not looked for then. */
  IF (EXISTS (SELECT 1 FROM HK_RIDA R WHERE R.ART_ID = :ART_ID)) THEN
  BEGIN
    LIST = COALESCE(HK_ID, 0);
    IF (LIST <= 0 AND COALESCE(PART_ID, 0) > 0) THEN
      SELECT COALESCE(P.DEF_HK_ID, 0) FROM PARTNER P WHERE P.PART_ID = :PART_ID INTO :LIST;
    IF (COALESCE(LIST, 0) <= 0) THEN
      SELECT FIRST 1 H.HK_ID FROM HK_PAIS H
       WHERE H.KASUTA_VAIKIMISI = 1
       ORDER BY CASE WHEN (H.HK_KASUTUSEL_ALATES IS NULL OR H.HK_KASUTUSEL_ALATES <= :KUUP)
                      AND (H.HK_KASUTUSEL_KUNI IS NULL OR H.HK_KASUTUSEL_KUNI >= :KUUP)
                     THEN 0 ELSE 1 END,
                H.HK_KASUTUSEL_ALATES DESC NULLS LAST, H.HK_ID
        INTO :LIST;
    SELECT R.HIND FROM HK_RIDA R JOIN HK_PAIS H ON H.HK_ID = R.HK_ID
     WHERE R.HK_ID = :LIST AND R.ART_ID = :ART_ID
       AND (H.VAL_KOOD IS NULL OR H.VAL_KOOD = :VAL_KOOD)
      INTO :HIND;
    IF (HIND IS NOT NULL) THEN
    BEGIN
      SUSPEND;
      EXIT;
    END
  END

  IF (BAASHIND IS NOT NULL AND (ART_VAL IS NULL OR ART_VAL = VAL_KOOD)) THEN
  BEGIN
    HIND = BAASHIND;
    SUSPEND;
  END
END^

SET TERM ; ^

GRANT SELECT ON ARTIKKEL TO PROCEDURE ART_SOETUS_SUMMA_INT;
GRANT SELECT ON OMA_LADU TO PROCEDURE ART_SOETUS_SUMMA_INT;
GRANT SELECT ON INV_PAIS TO PROCEDURE ART_SOETUS_SUMMA_INT;
GRANT SELECT ON INV_READ TO PROCEDURE ART_SOETUS_SUMMA_INT;
GRANT SELECT ON L_DOK_READ TO PROCEDURE ART_SOETUS_SUMMA_INT;
GRANT SELECT ON ARTIKKEL TO PROCEDURE TAGASTATUD_ART_SOETUS_SUMMA;
GRANT SELECT ON PARTNER TO PROCEDURE TAGASTATUD_ART_SOETUS_SUMMA;
GRANT SELECT ON L_DOK_READ TO PROCEDURE TAGASTATUD_ART_SOETUS_SUMMA;
GRANT SELECT ON ARTIKKEL TO PROCEDURE ART_MYYGI_HIND;
GRANT SELECT ON PART_ART_ERIHIND TO PROCEDURE ART_MYYGI_HIND;
GRANT SELECT ON PARTNER TO PROCEDURE ART_MYYGI_HIND;
GRANT SELECT ON HK_PAIS TO PROCEDURE ART_MYYGI_HIND;
GRANT SELECT ON HK_RIDA TO PROCEDURE ART_MYYGI_HIND;

GRANT EXECUTE ON PROCEDURE ART_SOETUS_SUMMA_INT TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT EXECUTE ON PROCEDURE TAGASTATUD_ART_SOETUS_SUMMA TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT EXECUTE ON PROCEDURE ART_MYYGI_HIND TO ROLE ADMINN, ROLE ACCOUNTANT;
