/* Functions that the report queries call inside their sums and columns.

   IS_TRANS_BEFORE lets one pass over the entry rows give both the opening
   sum (rows before the period) and the period's turnover. LINK_STR_250
   shows a row explanation together with its entry's explanation in one
   column of 250 characters. */

SET TERM ^ ;

/* The amount when the date lies before the limit, else 0. Without a limit
   nothing lies before it. */
CREATE FUNCTION IS_TRANS_BEFORE (SUMMA NUMERIC(18,4), KUUPAEV DATE, PIIR DATE)
RETURNS NUMERIC(18,4)
AS
BEGIN
  IF (SUMMA IS NULL OR KUUPAEV IS NULL OR PIIR IS NULL) THEN RETURN 0;
  RETURN IIF(KUUPAEV < PIIR, SUMMA, 0);
END^

/* The two texts joined by the separator, each trimmed; an empty one is left
   out with its separator. The first text is kept whole as far as it goes:
   what does not fit into the length is cut from the end. */
CREATE FUNCTION LINK_STR_250 (ESIMENE VARCHAR(1000), ERALDAJA VARCHAR(20), TEINE VARCHAR(1000), PIKKUS INTEGER)
RETURNS VARCHAR(250)
AS
DECLARE TULEMUS VARCHAR(2020);
BEGIN
  ESIMENE = COALESCE(TRIM(ESIMENE), '');
  TEINE = COALESCE(TRIM(TEINE), '');
  IF (ESIMENE = '') THEN TULEMUS = TEINE;
  ELSE IF (TEINE = '') THEN TULEMUS = ESIMENE;
  ELSE TULEMUS = ESIMENE || COALESCE(ERALDAJA, '') || TEINE;
  IF (PIKKUS IS NULL OR PIKKUS > 250 OR PIKKUS < 0) THEN PIKKUS = 250;
  RETURN LEFT(TULEMUS, PIKKUS);
END^

/* The same join for two texts of at most 250 characters each. */
CREATE FUNCTION LINK_STR_250_250 (ESIMENE VARCHAR(250), ERALDAJA VARCHAR(20), TEINE VARCHAR(250), PIKKUS INTEGER)
RETURNS VARCHAR(250)
AS
BEGIN
  RETURN LINK_STR_250(ESIMENE, ERALDAJA, TEINE, PIKKUS);
END^

SET TERM ; ^

GRANT EXECUTE ON FUNCTION IS_TRANS_BEFORE TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT EXECUTE ON FUNCTION LINK_STR_250 TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT EXECUTE ON FUNCTION LINK_STR_250_250 TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT EXECUTE ON FUNCTION LINK_STR_250 TO FUNCTION LINK_STR_250_250;
