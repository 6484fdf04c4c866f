/* Company database: the rate by which the designed statements compare the
   presentation rates of two days. It is the factor that ESITUS_SUMD applies,
   so a statement that converts sums itself at this rate gets the amounts
   the database would. */

SET TERM ^ ;

/* The value of one unit of a currency in the presentation currency on the
   day; empty currencies are the currency of the books of the day. */
CREATE FUNCTION ESITUS_KURSS (KUUPAEV DATE, VAL_KOOD VARCHAR(10), ESITUS_VAL VARCHAR(10))
RETURNS DOUBLE PRECISION
AS
BEGIN
  RETURN ESITUS_SUMD(KUUPAEV, VAL_KOOD, ESITUS_VAL, 1);
END^

SET TERM ; ^

GRANT EXECUTE ON FUNCTION ESITUS_KURSS TO ROLE ADMINN, ROLE ACCOUNTANT;
GRANT EXECUTE ON FUNCTION ESITUS_SUMD TO FUNCTION ESITUS_KURSS;
