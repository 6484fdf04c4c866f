/* Common database: what the finance program adds to the company row. The
   general bank list comes from 041_banks.sql, document types and
   transaction kinds from 038_transkinds.sql, the general statement
   definitions, print forms, report descriptions and VAT rates from
   043_financeregisters.sql, the general parameters of the charts from
   034_params.sql and the cash-flow classes from 040_accounts.sql. */

/* When the company's books were changed over from kroons to euros. */
ALTER TABLE FIRMAD ADD EUR_KONV_TEHTUD TIMESTAMP;
