/* Company database: what the warehouse finder reads of a warehouse
   document that no other script makes.

   L_DOK_HEAD: when and by whom a version was last recalculated; the
   document's version history shows it beside made, deleted and confirmed.

   L_DOK_READ: a row's number that stays the same through the document's
   versions (L_DOK_REA_NUM), by which other rows and windows name it, and
   the number of the order row a delivery row fulfils (TELL_REA_NUM), by
   which an article's open sales orders are counted. */

ALTER TABLE L_DOK_HEAD
  ADD RECALCULATED     TIMESTAMP,
  ADD RECALCULATED_BY  VARCHAR(30);

ALTER TABLE L_DOK_READ
  ADD L_DOK_REA_NUM  INTEGER,
  ADD TELL_REA_NUM   INTEGER;

CREATE INDEX L_DOK_READ_REA_NUM ON L_DOK_READ (L_DOK_REA_NUM);
