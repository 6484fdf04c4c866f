/* Company database: the stock of one article in one own warehouse at the
   end of a day, from the live stock-moving document rows (STATE 0 or 4):
   what came into the warehouse less what left it. An article that never
   moved there has stock 0, so a minimum above 0 shows it as short. */

SET TERM ^ ;

CREATE PROCEDURE ART_LAO_JAAK (ART_ID VARCHAR(20), OMA_LADU_ID INTEGER, KUUPAEV DATE)
RETURNS (LAOJAAK NUMERIC(18,4))
AS
BEGIN
  SELECT COALESCE(SUM(IIF(R.SIHT_LADU = :OMA_LADU_ID, R.KOGUS, 0)), 0)
       - COALESCE(SUM(IIF(R.LAHTE_LADU = :OMA_LADU_ID, R.KOGUS, 0)), 0)
    FROM L_DOK_READ R
   WHERE R.ART_ID = :ART_ID AND R.STATE IN (0, 4) AND R.MUUDAB_LADU = 1
     AND (R.SIHT_LADU = :OMA_LADU_ID OR R.LAHTE_LADU = :OMA_LADU_ID)
     AND (R.DOK_KUUP IS NULL OR R.DOK_KUUP <= :KUUPAEV)
    INTO :LAOJAAK;
  SUSPEND;
END^

SET TERM ; ^

GRANT SELECT ON L_DOK_READ TO PROCEDURE ART_LAO_JAAK;
GRANT EXECUTE ON PROCEDURE ART_LAO_JAAK TO ROLE ADMINN, ROLE ACCOUNTANT;
