/* Company database: the functions that the report queries use to express
   amounts in a presentation currency and round them to cents, and the
   storing of a currency taken from the common list. The currencies are made
   by 028_currencies.sql, the company's copy of the daily rates by
   029_ratehistory.sql.

   Rates are kept as in the common database: in the currency of the books on
   their day (kroons before 1 January 2011, euros from then on), KURSS_K for
   KURSS_J units. The kroon and the euro have no rows: their rate to each
   other is fixed by law and built in. */

SET TERM ^ ;

/* The value of one unit of a currency in the currency of the books of the
   day: the newest rate on or before the day; a kroon rate used in the euro
   period is carried over at the fixed rate. An unknown currency or one
   without a rate is an error: a silent 0 would drop amounts from sums. */
CREATE FUNCTION VAL_YHIKU_VAARTUS (VAL_KOOD VARCHAR(10), KUUPAEV DATE)
RETURNS DOUBLE PRECISION
AS
DECLARE V_K DOUBLE PRECISION;
DECLARE V_J INTEGER;
DECLARE V_D DATE;
BEGIN
  IF (KUUPAEV >= DATE '2011-01-01') THEN
  BEGIN
    IF (VAL_KOOD = 'EUR') THEN RETURN 1;
    IF (VAL_KOOD = 'EEK') THEN RETURN 0.06391164853706237;
  END
  ELSE
  BEGIN
    IF (VAL_KOOD = 'EEK') THEN RETURN 1;
    IF (VAL_KOOD = 'EUR') THEN
      RETURN IIF(KUUPAEV >= DATE '2000-05-15' AND KUUPAEV < DATE '2004-05-03', 15.64664, 15.6466);
  END
  IF (NOT EXISTS (SELECT 1 FROM VALUUTAD V WHERE V.VAL_KOOD = :VAL_KOOD)) THEN
    EXCEPTION E_VALUUTA_KURSS 'Tundmatu valuuta ''' || COALESCE(VAL_KOOD, '') || '''';
  SELECT FIRST 1 R.KURSS_K, R.KURSS_J, R.KUUPAEV FROM VAL_KURSS R
  WHERE R.VAL_KOOD = :VAL_KOOD AND R.KUUPAEV <= :KUUPAEV
  ORDER BY R.KUUPAEV DESC
  INTO :V_K, :V_J, :V_D;
  IF (V_D IS NULL) THEN
    EXCEPTION E_VALUUTA_KURSS 'Valuutal ''' || VAL_KOOD || ''' puudub kurss ' || KUUPAEV;
  V_K = V_K / V_J;
  IF (V_D < DATE '2011-01-01' AND KUUPAEV >= DATE '2011-01-01') THEN
    V_K = V_K / 15.6466e0;
  RETURN V_K;
END^

/* An amount in one currency expressed in another at the rates of a day. An
   empty currency is the currency of the books of the day; a null amount
   stays null so that SUM passes over it. */
CREATE FUNCTION ESITUS_SUMD (KUUPAEV DATE, VAL_KOOD VARCHAR(10), ESITUS_VAL VARCHAR(10), SUMMA DOUBLE PRECISION)
RETURNS DOUBLE PRECISION
AS
DECLARE BAAS CHAR(3);
BEGIN
  IF (SUMMA IS NULL) THEN RETURN NULL;
  IF (KUUPAEV IS NULL) THEN KUUPAEV = CURRENT_DATE;
  BAAS = IIF(KUUPAEV >= DATE '2011-01-01', 'EUR', 'EEK');
  IF (COALESCE(TRIM(VAL_KOOD), '') = '') THEN VAL_KOOD = BAAS;
  IF (COALESCE(TRIM(ESITUS_VAL), '') = '') THEN ESITUS_VAL = BAAS;
  IF (TRIM(VAL_KOOD) = TRIM(ESITUS_VAL)) THEN RETURN SUMMA;
  RETURN SUMMA * VAL_YHIKU_VAARTUS(TRIM(VAL_KOOD), KUUPAEV) / VAL_YHIKU_VAARTUS(TRIM(ESITUS_VAL), KUUPAEV);
END^

/* The same conversion for single values outside sums. */
CREATE FUNCTION ESITUS_SUM (KUUPAEV DATE, VAL_KOOD VARCHAR(10), ESITUS_VAL VARCHAR(10), SUMMA DOUBLE PRECISION)
RETURNS DOUBLE PRECISION
AS
BEGIN
  RETURN ESITUS_SUMD(KUUPAEV, VAL_KOOD, ESITUS_VAL, SUMMA);
END^

/* To cents, a half cent away from zero. A value that lies within float
   noise of a half cent (1.005 is held as 1.00499999...) counts as the half
   cent that the amount columns meant; 2.344999 still gives 2.34. */
CREATE FUNCTION ROUNDCENT (X DOUBLE PRECISION)
RETURNS DOUBLE PRECISION
AS
DECLARE SENDID DOUBLE PRECISION;
BEGIN
  IF (X IS NULL) THEN RETURN NULL;
  SENDID = ABS(X) * 100;
  RETURN SIGN(X) * FLOOR(SENDID + 0.5 + SENDID * 1e-15) / 100 + 0e0;
END^

/* Stores a currency taken from the common list: a currency the company
   has already takes the new name, fixed rate and rounding steps; missing
   rounding steps keep the defaults. */
CREATE PROCEDURE STORE_VAL (VAL_KOOD CHAR(3), NIMI VARCHAR(60), FIX_KURSS DOUBLE PRECISION,
  YMARDUSTAPSUS NUMERIC(4,3), YMARDUSTAPSUSSULA NUMERIC(4,3))
AS
BEGIN
  UPDATE OR INSERT INTO VALUUTAD (VAL_KOOD, NIMI, FIX_KURSS, YMARDUSTAPSUS, YMARDUSTAPSUSSULA)
  VALUES (:VAL_KOOD, :NIMI, :FIX_KURSS, COALESCE(:YMARDUSTAPSUS, 0.01), COALESCE(:YMARDUSTAPSUSSULA, 0.05))
  MATCHING (VAL_KOOD);
END^

SET TERM ; ^

GRANT EXECUTE ON FUNCTION VAL_YHIKU_VAARTUS TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT EXECUTE ON FUNCTION ESITUS_SUMD TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT EXECUTE ON FUNCTION ESITUS_SUM TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT EXECUTE ON FUNCTION ROUNDCENT TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT EXECUTE ON PROCEDURE STORE_VAL TO ROLE ADMINN, ROLE ACCOUNTANT;
