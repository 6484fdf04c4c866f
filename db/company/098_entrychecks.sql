/* Company database: the checks of the journal's erroneous-entries list.

   TASAKAALUST_VALJAS finds valid entries dated from ALGUS to LOPP (either
   may be NULL for an open end) that fail one check, by KIND:
     2  the debit and the credit of the entry in base currency differ;
     5  the cash flow does not balance: the cash-account rows without a
        cash-flow class and the rows with one do not sum to zero, as the
        entry engine judges it when it posts (entries from 2005 on);
     6  a cash-flow class is used wrongly: on a cash-account row, or in an
        entry without a cash-account row.
   Differences below half a cent are rounding, not errors. */

SET TERM ^ ;

CREATE PROCEDURE TASAKAALUST_VALJAS (ALGUS DATE, LOPP DATE, KIND INTEGER)
RETURNS (
  DOK_TEG_NR    VARCHAR(30),
  DOK_TEG_NIMI  VARCHAR(50),
  KANDE_NR      INTEGER,
  DOK_TYYP      VARCHAR(10),
  TEH_LIIK      VARCHAR(10))
AS
DECLARE V_HEAD INTEGER;
DECLARE V_VAHE DOUBLE PRECISION;
DECLARE V_VIGU INTEGER;
BEGIN
  FOR SELECT H.HEAD_ID, H.DOK_TEG_NR, H.DOK_TEG_NIMI, H.KANDE_NR, H.DOK_TYYP, H.TEH_LIIK
      FROM KANDE_HEAD H
      WHERE H.STATE = 0
        AND (:ALGUS IS NULL OR H.KANDE_KUUP >= :ALGUS)
        AND (:LOPP IS NULL OR H.KANDE_KUUP <= :LOPP)
        AND (:KIND <> 5 OR H.KANDE_KUUP >= DATE '2005-01-01')
      ORDER BY H.KANDE_NR
      INTO :V_HEAD, :DOK_TEG_NR, :DOK_TEG_NIMI, :KANDE_NR, :DOK_TYYP, :TEH_LIIK
  DO BEGIN
    V_VAHE = 0;
    V_VIGU = 0;
    IF (KIND = 2) THEN
      SELECT COALESCE(SUM(COALESCE(R.D_SUM, 0) - COALESCE(R.K_SUM, 0)), 0)
      FROM KANDE_READ R WHERE R.HEAD_ID = :V_HEAD
      INTO :V_VAHE;
    ELSE IF (KIND = 5) THEN
      SELECT COALESCE(SUM(COALESCE(R.D_SUM, 0) - COALESCE(R.K_SUM, 0)), 0)
      FROM KANDE_READ R LEFT JOIN KONTOPLAAN K ON K.KONTO_NR = R.KONTO_NR
      WHERE R.HEAD_ID = :V_HEAD
        AND (R.RVK_ID IS NOT NULL OR COALESCE(K.ON_RAHA_KONTO, 0) = 1)
      INTO :V_VAHE;
    ELSE IF (KIND = 6) THEN
      SELECT COUNT(*) FROM KANDE_READ R LEFT JOIN KONTOPLAAN K ON K.KONTO_NR = R.KONTO_NR
      WHERE R.HEAD_ID = :V_HEAD AND R.RVK_ID IS NOT NULL
        AND (COALESCE(K.ON_RAHA_KONTO, 0) = 1
          OR NOT EXISTS (SELECT 1 FROM KANDE_READ R2 JOIN KONTOPLAAN K2 ON K2.KONTO_NR = R2.KONTO_NR
                         WHERE R2.HEAD_ID = :V_HEAD AND K2.ON_RAHA_KONTO = 1))
      INTO :V_VIGU;
    ELSE
      EXCEPTION E_FINANTS 'TASAKAALUST_VALJAS: tundmatu kontroll ' || :KIND;
    IF (ABS(V_VAHE) >= 0.005 OR V_VIGU > 0) THEN
      SUSPEND;
  END
END^

SET TERM ; ^

GRANT SELECT ON KANDE_HEAD TO PROCEDURE TASAKAALUST_VALJAS;
GRANT SELECT ON KANDE_READ TO PROCEDURE TASAKAALUST_VALJAS;
GRANT SELECT ON KONTOPLAAN TO PROCEDURE TASAKAALUST_VALJAS;
GRANT EXECUTE ON PROCEDURE TASAKAALUST_VALJAS TO ROLE ADMINN, ROLE ACCOUNTANT;
